#!/usr/bin/env bash
# Runs the Windows package's rowswap.exe under Wine on Xvfb, in a fresh Wine prefix, and uses it as
# a person would, with real key presses and the clipboard:
#   - the window appears with its title and a 987 × 672 client area;
#   - F5 highlights line 6 of the listing, F8 moves the highlight to line 7;
#   - a whole run by keys ends with the end message on the screen; after the end, Back and Home
#     show the run's first step again (looking back), Esc ends it once more;
#   - the copy tab's text, selected and copied through the clipboard, equals the listing;
#   - an example chosen under «Примеры» (Ctrl+E) opens, and a run of it by keys prints what Free
#     Pascal prints, then the end message;
#   - rowswap.exe --run prints the same without a window;
#   - the package carries Qt's Russian translation;
#   - rowswap.exe --scale fit opens at 1.25 on the 1280 × 1024 screen, and --scale 2, too large,
#     at the same scale with a word about it on standard error.
#   tools/windows/wine_check.sh <zip> [screenshot.png]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(realpath "$1")
screenshot=${2:+$(realpath -m "$2")}
title='Обработка двумерных массивов. Обмен строк массива.'

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "wine check: FAILED: $*" >&2; [ -n "${shot:-}" ] && cp "$shot" /tmp/wine-check-failure.png; exit 1; }
pass() { echo "wine check: ok: $*"; }

export HOME=${HOME:-$work} # Wine wants a home, which a bare CI environment may not set
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer dialogs in the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

wine wineboot --init >/dev/null 2>&1
# The prefix gets the two faces a Windows PC has and the window names. Tahoma: Wine's own
# metric-compatible one, installed as Windows installs a face (Debian's Wine does not load it from
# where fonts-wine puts it). Courier New: Liberation Mono, which has its metrics.
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
reg() { wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' 'Tahoma (TrueType)' tahoma.ttf
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' 'Tahoma Bold (TrueType)' tahomabd.ttf
reg 'HKCU\Software\Wine\Fonts\Replacements' 'Courier New' 'Liberation Mono'
wineserver -w

unzip -q "$zip" -d "$work/app"
exe=$(find "$work/app" -name rowswap.exe | head -1)
(cd "$(dirname "$exe")" && exec wine rowswap.exe) >"$work/wine.log" 2>&1 &
app=$!

win=""
for _ in $(seq 300); do
  win=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { cat "$work/wine.log" >&2; fail "no window titled «$title»"; }
pass "window «$(xdotool getwindowname "$win")»"

# With no window manager on the display the X window is exactly the client area.
eval "$(xdotool getwindowgeometry --shell "$win")" # X, Y, WIDTH, HEIGHT
[ "${WIDTH}x${HEIGHT}" = 987x672 ] || fail "client area ${WIDTH}x${HEIGHT}, not 987x672"
pass "client area ${WIDTH}x${HEIGHT}"
xdotool windowfocus --sync "$win" 2>/dev/null || true

# Every check waits for what it expects, for at most a generous time, and never sleeps a fixed
# while: a loaded machine makes the check slower, not red.
shot=$work/shot.png
# Each picture reads the window's place anew: Wine may still move the window after it first
# appears, and a place read once would put the listing's lines one off.
where() { eval "$(xdotool getwindowgeometry --shell "$win")"; } # X, Y, WIDTH, HEIGHT
snap() {
  where
  import -window root "$shot"
}
wait_until() { # seconds command...: polls the command until it succeeds
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}
# The window has done what it was asked: two pictures of the screen a moment apart are the same.
same_twice() {
  local a b
  a=$(import -window root rgb:- | md5sum)
  sleep 0.2
  b=$(import -window root rgb:- | md5sum)
  [ "$a" = "$b" ]
}
settle() { wait_until 30 same_twice || fail "the window never came to rest"; }
# The listing line whose label is highlighted, 0 for none: the yellow rows of a one-pixel column
# through the right-hand part of the code labels (lines 1 to 19 are in view at the top).
highlighted_line() {
  snap
  local y
  y=$(convert "$shot" -crop "1x560+$((X + 440))+$((Y + 54))" +repage txt:- |
    awk -F'[ ,:]+' '/#FFFF00/ { print $2; exit }')
  [ -n "$y" ] && echo $((y / 29 + 1)) || echo 0
}
line=0
line_is() { # n: the highlight is on line n (0: none)
  line=$(highlighted_line)
  [ "$line" = "$1" ]
}
press() { # key [count]: the keys, then a window at rest
  xdotool key --delay 80 $(for ((k = 0; k < ${2:-1}; k++)); do printf '%s ' "$1"; done)
  settle
}
clipboard_of() { # x y (window pixels): click into a memo, select all and copy
  where
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  settle
  xdotool key ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null
}
copied_is() { # x y text: what clipboard_of gives is the text
  copied=$(clipboard_of "$1" "$2")
  [ "$copied" = "$3" ]
}
last_line_is() { # x y text: the last line of what clipboard_of gives is the text
  copied=$(clipboard_of "$1" "$2")
  [ "$(printf '%s\n' "$copied" | tail -n 1)" = "$3" ]
}

wait_until 20 line_is 0 || fail "a line is highlighted before the run"
xdotool key F5
wait_until 20 line_is 6 || fail "after F5 the highlight is on line $line, not 6"
pass "F5: line 6 highlighted"
xdotool key F8
wait_until 20 line_is 7 || fail "after F8 the highlight is on line $line, not 7"
pass "F8: the highlight moves to line 7"

# Into the first printing, for the screenshot; then on to the end of the run.
press F8 55
[ -n "$screenshot" ] && { snap; convert "$shot" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$screenshot"; }
press F8 85
end="Программа закончена..."
wait_until 30 last_line_is 700 560 "$end" ||
  fail "the screen ends with «$(printf '%s\n' "$copied" | tail -n 1)», not the end message"
wait_until 20 line_is 0 || fail "a line is still highlighted after the run"
pass "a whole run by keys ends with «$end»"
# Looking back: a click on Back (which takes the keys from the screen memo clicked into above),
# then Home, the first step.
where
xdotool mousemove $((X + 473)) $((Y + 647)) click 1
settle
xdotool key Home
wait_until 20 line_is 6 || fail "Back and Home after the end highlight line $line, not the first step's 6"
xdotool key Escape
wait_until 20 line_is 0 || fail "Esc did not end the run looked back on"
pass "after the end, Back and Home show the first step again; Esc ends the run once more"

# The copy tab: its text, copied through the clipboard, is the listing.
where
xdotool mousemove $((X + 190)) $((Y + 11)) click 1
settle
expected=$(sed -n 's/^    "\(.*\)",$/\1/p' "$root/engine/listing.h")
if ! wait_until 20 copied_is 400 300 "$expected"; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$copied") >&2 || true
  fail "the copied text differs from the listing"
fi
pass "the copy tab's text, copied, equals the listing ($(printf '%s\n' "$copied" | wc -l) lines)"

# An example from the «Примеры» menu: the built-in sample, then the examples by topic, each
# topic's by file name (the arrows pass over the topics' headings); the second of «Массивы» is
# count_even.pas (after bubble_sort).
xdotool key ctrl+Tab
settle
xdotool key ctrl+e
settle
press Down 3
xdotool key Return
example=""
found_example() {
  example=$(xdotool search --onlyvisible --name '^count_even\.pas' 2>/dev/null | head -1)
  [ -n "$example" ]
}
wait_until 30 found_example || fail "choosing count_even under «Примеры» did not open it"
pass "«Примеры» opened «$(xdotool getwindowname "$example")»"
# Its 58 steps by hand, and one more Next that ends the run.
press F5
press F8 58
# As for the sample, the end message follows the last printed line after an empty one.
expected="$(cat "$root/examples/count_even.out")

Программа закончена..."
if ! wait_until 30 copied_is 700 560 "$expected"; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$copied") >&2 || true
  fail "the example's screen differs from what Free Pascal prints"
fi
pass "the example's run by keys printed what Free Pascal prints, then «Программа закончена...»"

# Without a window: what the program prints goes to standard output (Windows line ends).
printed=$(cd "$(dirname "$exe")" && wine rowswap.exe --run examples/count_even.pas 2>/dev/null | tr -d '\r')
[ "$printed" = "$(cat "$root/examples/count_even.out")" ] ||
  fail "rowswap.exe --run printed «$printed», not what Free Pascal prints"
pass "rowswap.exe --run prints what Free Pascal prints"
[ -f "$(dirname "$exe")/translations/qtbase_ru.qm" ] || fail "no translations/qtbase_ru.qm in the package"
pass "the package carries Qt's Russian translation"

# The projector's scale: on this 1280 × 1024 screen "fit" is 1.25, a client area of 1234 × 840;
# --scale 2 does not fit and opens at the same scale, saying so.
kill "$app" 2>/dev/null; wineserver -w 2>/dev/null || true
for asked in fit 2; do
  (cd "$(dirname "$exe")" && exec wine rowswap.exe --scale "$asked") >"$work/scale.log" 2>&1 &
  app=$!
  big=""
  found_big() {
    big=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
    [ -n "$big" ]
  }
  wait_until 60 found_big || { cat "$work/scale.log" >&2; fail "no window with --scale $asked"; }
  big_size_is() {
    eval "$(xdotool getwindowgeometry --shell "$big")"
    [ "${WIDTH}x${HEIGHT}" = "$1" ]
  }
  wait_until 20 big_size_is 1234x840 ||
    fail "--scale $asked: client area ${WIDTH}x${HEIGHT}, not 1234x840"
  if [ "$asked" = 2 ]; then
    grep -q "не помещается на экране 1280 × 1024; оно открыто в масштабе 1,25" "$work/scale.log" ||
      { cat "$work/scale.log" >&2; fail "--scale 2 said nothing about not fitting"; }
  fi
  pass "--scale $asked: client area ${WIDTH}x${HEIGHT}"
  kill "$app" 2>/dev/null; wineserver -k 2>/dev/null || true
  gone() { [ -z "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null)" ]; }
  wait_until 30 gone || fail "the window with --scale $asked did not close"
done
app=""
echo "wine check: passed"
