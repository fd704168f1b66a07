#!/usr/bin/env bash
# Opens the real window under Xvfb, clicks through a run and saves PNG screenshots.
#   tools/screenshot.sh [program] [output folder]
# Environment: QT_SCALE_FACTOR works as usual; STEPS_EXTRA sets how many further Next clicks the
# last shot gets (default 60, inside the first print loop).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/rowswap}
out=${2:-docs}
mkdir -p "$out"
bash tools/install_packages.sh xvfb xauth x11-utils xdotool imagemagick

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 2200x1500x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

QT_QPA_PLATFORM=xcb "$program" &
app=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name 'Обработка двумерных массивов' 2>/dev/null | head -n1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "window did not appear" >&2; exit 1; }

# Every shot waits for what it expects, for at most a generous time, and never sleeps a fixed
# while: the clicks and keys queue up in order, and the window has done them all once two
# pictures of it a moment apart are the same.
same_twice() {
  local a b
  a=$(import -window "$win" rgb:- 2>/dev/null | md5sum)
  sleep 0.2
  b=$(import -window "$win" rgb:- 2>/dev/null | md5sum)
  [ "$a" = "$b" ]
}
settle() {
  local end=$((SECONDS + 30))
  until same_twice; do
    ((SECONDS < end)) || { echo "the window never came to rest" >&2; exit 1; }
  done
}
settle

eval "$(xdotool getwindowgeometry --shell "$win")"   # X, Y, WIDTH, HEIGHT
scale=${QT_SCALE_FACTOR:-1}
# Click the centre of a button given in window pixels at scale 1.
click() { # x y
  local x y
  x=$(awk -v a="$1" -v s="$scale" 'BEGIN { printf "%d", a * s }')
  y=$(awk -v a="$2" -v s="$scale" 'BEGIN { printf "%d", a * s }')
  xdotool mousemove $((X + x)) $((Y + y)) click 1
}
# Button centres: the tab's client area starts at 4, 24; the button bar at 602 within it.
start=(44 647); next=(122 647); stop=(197 647)

shot() { settle; import -window "$win" "$out/$1.png"; echo "$out/$1.png"; }

shot window-idle
click "${start[@]}"
for _ in 1 2 3; do click "${next[@]}"; done
shot window-fill
for _ in $(seq "${STEPS_EXTRA:-60}"); do click "${next[@]}"; done
shot window-print
for _ in $(seq 60); do click "${next[@]}"; done
shot window-swap
click "${stop[@]}"
shot window-stopped
click 190 11   # the copy tab
shot window-copy

# Closes the window shown and opens an example in a new one.
open_example() { # file name
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  QT_QPA_PLATFORM=xcb "$program" "examples/$1" &
  app=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "the example's window did not appear" >&2; exit 1; }
  settle
  eval "$(xdotool getwindowgeometry --shell "$win")"
}

# A teacher's program: an example opened from its file, in the middle of its run.
open_example bubble_sort.pas
click "${start[@]}"
for _ in $(seq "${PROGRAM_STEPS:-75}"); do click "${next[@]}"; done
shot window-program

# The trace table of another example, looked back on a few steps before the furthest one.
open_example transpose.pas
back=(473 647)
click "${start[@]}"
for _ in $(seq 52); do click "${next[@]}"; done
for _ in $(seq 6); do click "${back[@]}"; done
click 349 11   # the trace table's tab
shot window-table
click 470 38   # «Угадай значение»: the next step asked
xdotool key --delay 80 F8 F8 F8 F8 F8 F8   # Next, from the table's tab
shot window-guess
