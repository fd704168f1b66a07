#!/usr/bin/env bash
# Runs the program with good and bad command lines and no display at all: --help and --version
# print and succeed; mistakes print a message on standard error and exit with status 2.
# The interpreter's --run, --check and --trace print what the program prints, or its error, and
# exit with 0, 1 (an error in the program) or 2 (a file that cannot be read, a wrong option).
#   check_command_line.sh <program> <version> <examples folder>
set -u
program=$1
version=$2
examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
passed=0
expect() { # status, stream (out|err), text, arguments...
  local status=$1 stream=$2 text=$3
  shift 3
  local out err got
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>/tmp/rowswap-err.$$)
  got=$?
  err=$(cat /tmp/rowswap-err.$$)
  rm -f /tmp/rowswap-err.$$
  local where=$out
  [ "$stream" = err ] && where=$err
  if [ "$got" -ne "$status" ] || [[ "$where" != *"$text"* ]]; then
    echo "FAILED: rowswap $* -> status $got, out «$out», err «$err»"
    fail=$((fail + 1))
  else
    passed=$((passed + 1))
  fi
}
expect 0 out "rowswap $version" --version
expect 0 out "--scale <F>" --help
expect 0 out "Использование: rowswap" --help
expect 2 err "«0»" --scale 0
expect 2 err "«abc»" --scale abc
expect 2 err "«10»" --scale 10
expect 2 err "--scale" --scale
expect 2 err "неизвестный параметр «--frobnicate»" --frobnicate

printf 'var a: integer;\nbegin\n  a := 1\n  writeln(a)\nend.\n' >"$work/broken.pas"
printf 'var a: array[1..3] of integer;\nbegin\n  write(1);\n  a[4] := 1\nend.\n' >"$work/fails.pas"
printf 'var x, y: integer;\nbegin read(x, y); writeln(x + y) end.\n' >"$work/reads.pas"
printf '2 40\n' >"$work/reads.in"
expect 0 out "Новый массив:" --run "$examples/rowswap_sample.pas" --seed 7
expect 0 out "42" --run "$work/reads.pas" --input "$work/reads.in"
expect 0 out '"line":6' --trace "$examples/rowswap_sample.pas" --seed 7
expect 0 out '"depth":1,"call":{"routine":"Fact","arguments":[{"name":"n","frame":1,"value":4}]}' \
    --trace "$examples/factorial.pas"
expect 0 out '"return":{"routine":"Fact","value":24}' --trace "$examples/factorial.pas"
expect 0 out "" --check "$examples/bubble_sort.pas"
expect 1 err "broken.pas:3:9: ошибка: Пропущена «;»" --check "$work/broken.pas"
expect 1 err "broken.pas:3:9: ошибка:" --run "$work/broken.pas"
expect 1 out "1" --run "$work/fails.pas"
expect 1 err "fails.pas:4:3: ошибка выполнения: Индекс вне границ" --run "$work/fails.pas"
expect 1 err "ошибка выполнения: Входные данные закончились" --run "$work/reads.pas"
expect 2 err "не удаётся открыть" --run "$work/missing.pas"
expect 2 err "не удаётся открыть" --run "$work/reads.pas" --input "$work/missing.in"
expect 2 err "только одно из" --run "$work/reads.pas" --check "$work/reads.pas"
expect 2 err "«x»" --run "$work/reads.pas" --seed x
expect 2 err "--input и --seed" --seed 1
expect 2 err "лишний аргумент" one.pas two.pas
# The same runs print the same steps; the seed decides the numbers.
a=$("$program" --run "$examples/rowswap_sample.pas" --seed 3)
b=$("$program" --run "$examples/rowswap_sample.pas" --seed 3)
if [ "$a" = "$b" ]; then passed=$((passed + 1)); else echo "FAILED: --seed 3 twice differs"; fail=$((fail + 1)); fi
echo "$passed passed, $fail failed"
[ "$fail" -eq 0 ]
