#!/usr/bin/env bash
# Runs the real window under Xvfb with the Orca screen reader on the accessibility bus and checks,
# in Orca's debug log, that Orca presented each step's announcement: Start, a few Next (real key
# presses), a few steps of an automatic run, one step back, Stop, Back after the end and Stop
# again; then the same for an example program opened from its file, a call and its return in
# another, and a program with an error. Speech goes to the log, so no sound device is needed. Not part of the normal tests: Orca
# is heavy.
#   tools/screen_reader_check.sh [program] [log file]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/rowswap}")
log=$(realpath -m "${2:-build/orca.log}")

bash tools/install_packages.sh orca at-spi2-core dbus dbus-x11 xvfb xauth x11-utils xdotool
[ -x "$program" ] || { echo "no program at $program: build it first (tools/setup.sh)" >&2; exit 2; }

if [ -z "${ROWSWAP_SR_INSIDE:-}" ]; then
  # Everything below runs on a session bus of its own.
  ROWSWAP_SR_INSIDE=1 exec dbus-run-session -- bash "$0" "$program" "$log"
fi

work=$(mktemp -d)
cleanup() { kill ${app:-} ${orca:-} ${bus:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

display=:$((300 + RANDOM % 500))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 1
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
rm -f "$log"
orca --replace -u "$work/orca" --debug-file "$log" >/dev/null 2>&1 &
orca=$!
for _ in $(seq 100); do grep -q "Screen reader on" "$log" 2>/dev/null && break; sleep 0.1; done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
app=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name 'Обработка двумерных массивов' 2>/dev/null | head -n1) &&
    [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 2

# Each key press, then time for Orca to speak.
press() { xdotool key "$1"; sleep 1.5; }
# Ends a process and waits for it, but not for ever.
stop() { # pid [seconds]
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq $((${2:-5} * 10))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}
press F5          # Start: line 6
press F8          # line 7
press F8          # line 8
press F8          # line 9
press F8          # line 8 again
xdotool key F6    # Pause: on to the automatic run, one step a second
sleep 3.5
press F6          # and back to stepping by hand
press Prior       # Back (Page Up): the step before is announced again
press Escape      # Stop
press Prior       # after the end, Back shows the last step shown again
press Escape      # and Stop ends the run once more
sleep 1
stop "$app"

# A teacher's program, opened from its file.
open_program() { # file, words in the window's title
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" "$1" >/dev/null 2>&1 &
  app=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "the window for $1 did not appear" >&2; exit 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 2
}
open_program examples/count_even.pas 'count_even.pas'
press F5          # line 10: the loop begins
press F8          # line 11: a[1] written
press F8          # line 10 again
press End         # the last step: the count printed
press Prior       # one back
press Escape      # Stop
stop "$app"
# A call and its return.
open_program examples/factorial.pas 'factorial.pas'
press F5          # line 16: Fact(4) called
press F11         # on to its return
press Escape
stop "$app"
# Records: a field written inside with.
open_program examples/pupils_records.pas 'pupils_records.pas'
press F5          # line 18: the loop begins
press F8          # line 19: with a[i] do
press F8          # line 21: a[1].num written
press Escape
stop "$app"
# A string: one character of it read.
open_program examples/palindrome.pas 'palindrome.pas'
press F5          # line 8: readln(s)
press F8          # line 10: t := ''
press F8          # line 11: the loop begins
press F8          # line 12: s[1] read
press Escape
stop "$app"
printf 'var a: integer;\nbegin\n  a := 1\n  writeln(a)\nend.\n' >"$work/broken.pas"
open_program "$work/broken.pas" 'broken.pas'
sleep 2
stop "$app"
sleep 1
# Orca writes its log through a buffer; it is complete once Orca has shut down.
stop "$orca" 20
orca=""

spoken=$(sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'{.*$/\1/p" "$log")
# The announcements in order; # stands for a number drawn at random.
expect=(
  "Строка 6: randomize"
  "Строка 7: for i := 1 to 3 do. Начало цикла по i. Изменено: i = 1"
  "Строка 8: for j := 1 to 5 do. Начало цикла по j. Изменено: j = 1"
  "Строка 9: A[i, j] := random(10)+1. Изменено: A[1, 1] = #"
  "Строка 8: for j := 1 to 5 do. Изменено: j = 2"
  "Строка 9: A[i, j] := random(10)+1. Изменено: A[1, 2] = #"
  "Строка 8: for j := 1 to 5 do. Изменено: j = 3"
  "Строка 9: A[i, j] := random(10)+1. Изменено: A[1, 3] = #"
  "Строка 8: for j := 1 to 5 do. Изменено: j = 3"
  "Экран: Программа закончена..."
  "Строка 8: for j := 1 to 5 do. Изменено: j = 3"
  "Экран: Программа закончена..."
  "Строка 10: for i := 1 to N do. Начало цикла по i. Изменено: i = 1"
  "Строка 11: a[i] := (i * 7) mod 10 - 3. Прочитано: i = 1. Изменено: a[1] = 4"
  "Строка 10: for i := 1 to N do. Изменено: i = 2"
  "Строка 19: writeln('Чётных элементов: ', k). Прочитано: k = 4. Экран: Чётных элементов: 4"
  "Строка 16: for i := 1 to N do. Выход из цикла по i. Изменено: i = 9"
  "Экран: Программа закончена..."
  "~Вызов Fact(n = 4), глубина 1"
  "~Fact вернула 24"
  "Строка 19: with a[i] do"
  "Строка 21: num := i. Прочитано: i = 1. Изменено: a[1].num = 1"
  "~Прочитано: s[1] = 'N' (s = 'Never odd or even')"
  "Программа не запускается. Строка 3, столбец 9: ошибка: Пропущена «;» в конце оператора."
)
# Orca speaks a notification as its role and its name, and may end the sentence with a full stop.
# An expectation that begins with ~ is a part of the sentence, not all of it.
rest=$spoken
failed=0
for e in "${expect[@]}"; do
  pattern=$(sed -e 's/[][\.*^$()+?{}|]/\\&/g' -e 's/#/[0-9]+/g' <<<"${e#\~}")
  if [ "${e:0:1}" = "~" ]; then
    line=$(grep -n -E -m1 "^notification .*$pattern" <<<"$rest" || true)
  else
    line=$(grep -n -E -m1 "^notification $pattern\.?\$" <<<"$rest" || true)
  fi
  if [ -z "$line" ]; then
    echo "screen reader check: NOT spoken (in order): $e" >&2
    failed=1
    continue
  fi
  echo "screen reader check: spoken: ${line#*:}"
  rest=$(tail -n +$((${line%%:*} + 1)) <<<"$rest")
done
if ((failed)); then
  echo "All that Orca spoke:" >&2
  printf '%s\n' "$spoken" >&2
  exit 1
fi
echo "screen reader check: passed (Orca's log: $log)"
