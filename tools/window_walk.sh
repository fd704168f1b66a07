#!/usr/bin/env bash
# The real window under Xvfb with a window manager (openbox), against a reference build:
#   tools/window_walk.sh REFERENCE [PROGRAM] [OUTPUT FOLDER]
# At scales 1 and 1.5 it takes the sample's window at start, after F5 F8 and after four more F8
# (where the random numbers come in) from both builds; then, from PROGRAM, it opens an example
# from «Примеры», maximises the window, steps, drags the bar between the listing and the memory
# (at scale 1), restores and resizes the window, goes back to the sample from «Примеры» and takes
# the sample's window again. It prints the pixels that differ from the reference's (ImageMagick's
# compare -metric AE): none at start and after F5 F8; after six steps the two random cells.
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:?give the reference build of rowswap}
program=${2:-build/rowswap}
out=${3:-window-walk}
mkdir -p "$out"
bash tools/install_packages.sh xvfb xauth x11-utils xdotool imagemagick openbox wmctrl

walk() { # binary folder scale mode(sample|program)
  local bin=$1 dir=$2 scale=$3 mode=$4
  mkdir -p "$dir"
  local display=:$((100 + RANDOM % 100))
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  local wm=$!
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  XDG_CONFIG_HOME=$dir/config QT_QPA_PLATFORM=xcb "$bin" --scale "$scale" >/dev/null 2>&1 &
  local app=$! win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid $app 2>/dev/null | tail -n1) && [ -n "$win" ] && break
    sleep 0.1
  done
  same_twice() {
    local a b
    a=$(import -window root rgb:- 2>/dev/null | md5sum); sleep 0.3
    b=$(import -window root rgb:- 2>/dev/null | md5sum); [ "$a" = "$b" ]
  }
  settle() { local end=$((SECONDS + 30)); until same_twice; do ((SECONDS < end)) || break; done; }
  shot() { settle; import -window "$win" "$dir/$1.png"; import -window root "$dir/$1-screen.png"; }
  key() { xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true; xdotool key --window "$win" "$@"; }
  pick() { # the entry of «Примеры» that far below the menu's top, at scale 1
    key ctrl+e; settle
    local menu
    menu=$(xdotool search --onlyvisible --pid $app 2>/dev/null | grep -v "^$win$" | tail -n1)
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    xdotool mousemove $((X + 60)) $((Y + $(awk -v s="$scale" -v d="$1" 'BEGIN { printf "%d", d * s }'))) click 1
    settle
  }
  settle
  if [ "$mode" = program ]; then
    pick 41 # the first example
    shot program
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz; settle
    key F5; key F8; key F8; shot maximised
    if [ "$scale" = 1 ]; then
      eval "$(xdotool getwindowgeometry --shell "$win")"
      local seam=$((X + 4 + 463 + (WIDTH - 987) * 44 / 100))
      xdotool mousemove $seam $((Y + 400)) mousedown 1 mousemove $((seam - 60)) $((Y + 400)) \
        mousemove $((seam - 150)) $((Y + 400)) mouseup 1
      shot dragged
    fi
    wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz; settle
    xdotool windowsize "$win" 1300 850; shot resized
    key Escape
    pick 12 # the built-in sample
  fi
  xdotool mousemove 960 540
  shot start
  key F5; key F8; shot step2
  key F8 F8 F8 F8; shot step6
  kill $app $wm $xvfb 2>/dev/null || true
  wait $app $wm $xvfb 2>/dev/null || true
}

status=0
for scale in 1 1.5; do
  walk "$reference" "$out/reference-$scale" $scale sample
  walk "$program" "$out/sample-$scale" $scale sample
  walk "$program" "$out/after-program-$scale" $scale program
  for shot in start step2 step6; do
    for run in sample after-program; do
      n=$(compare -metric AE "$out/reference-$scale/$shot.png" "$out/$run-$scale/$shot.png" null: 2>&1 || true)
      echo "scale $scale, $run, $shot: $n pixels differ"
      if [ "$shot" != step6 ] && [ "$run" = sample ] && [ "$n" != 0 ]; then status=1; fi
    done
  done
done
exit $status
