#!/usr/bin/env bash
# Runs the program with good and bad command lines and no display at all: --help and --version
# print and succeed; mistakes print a message on standard error and exit with status 2.
# The interpreter's --run, --check and --trace print what the program prints, or its error, and
# exit with 0, the program's halt code, 1 (an error in the program) or 2 (a file that cannot be read or is not a text, an
# output that cannot be written, a wrong option).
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
  # A hang ends at the timeout, with status 124, never as the status expected.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$program" "$@" 2>/tmp/rowswap-err.$$)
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
# A byte that is no UTF-8 is named as a character that cannot be shown, not passed on raw.
expect 2 err "неизвестный параметр «-�»" $'--\xff'
expect 2 err "лишний аргумент «b�.pas»" a.pas $'b\xfe.pas'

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
expect 0 out "Шаг;Строка;Оператор;Условие;n;i;s;fives;average;m[1];m[2];" --table "$examples/average_marks.pas" --input "$examples/average_marks.in"
expect 0 out "36;20;average := s / n;" --table "$examples/average_marks.pas" --input "$examples/average_marks.in"
expect 1 out "1;3;write(1);1" --table "$work/fails.pas"
expect 1 err "fails.pas:4:3: ошибка выполнения: Индекс вне границ" --table "$work/fails.pas"
expect 2 err "файл не найден" --table "$work/missing.pas"
expect 1 err "broken.pas:3:9: ошибка: Пропущена «;»" --check "$work/broken.pas"
expect 1 err "broken.pas:3:9: ошибка:" --run "$work/broken.pas"
printf 'begin\n  writeln(7);\n  halt(3)\nend.\n' >"$work/halts.pas"
expect 3 out "7" --run "$work/halts.pas"
expect 3 out '"kind":"halt"' --trace "$work/halts.pas"
expect 1 out "1" --run "$work/fails.pas"
expect 1 err "fails.pas:4:3: ошибка выполнения: Индекс вне границ" --run "$work/fails.pas"
expect 1 err "ошибка выполнения: Входные данные закончились" --run "$work/reads.pas"
expect 2 err "файл не найден" --run "$work/missing.pas"
expect 2 err "файл не найден" --run "$work/reads.pas" --input "$work/missing.in"
expect 2 err "только одно из" --run "$work/reads.pas" --check "$work/reads.pas"
expect 2 err "«x»" --run "$work/reads.pas" --seed x
expect 2 err "--input и --seed" --seed 1
expect 2 err "лишний аргумент" one.pas two.pas
# Hostile files: each gets its message at once, whatever its size or kind; nothing is read past
# the limits.
python3 - "$work" <<'PY'
import sys
w = sys.argv[1]
def put(name, data):
    open(f"{w}/{name}", "wb").write(data if isinstance(data, bytes) else data.encode())
put("names.pas", "var " + "a" * 32000 + ": integer; begin " + "b" * 32000 + " := 1; end.\n")
put("near.pas", "var " + "a" * 127 + ": integer; begin " + "a" * 126 + "b := 1; end.\n")
put("dots.pas", "begin writeln(1) end..\n")
put("zwsp.pas", "begin writeln(1);\u200b end.\n")
put("rtl.pas", "begin writeln(1);\u202e end.\n")
put("bom2.pas", "\ufeffbegin \ufeff end.\n")
put("digits.pas", "begin writeln(" + "9" * 50000 + ") end.\n")
put("utf32.pas", "begin end.\n".encode("utf-32"))
put("bom.in", b"\xef\xbb\xbf2 40\n")
put("utf16.in", "2 40\n".encode("utf-16"))
put("token.in", "x" * 100000)
put("cr.in", b"2\r40\r")
put("lines.pas", "var i: integer; begin for i := 1 to 30000 do readln; writeln('hello') end.\n")
put("lines.in", (" " * 33 + "\n") * 30000)
PY
truncate -s 3G "$work/sparse.pas"
ln -s loop2 "$work/loop1"; ln -s loop1 "$work/loop2"
expect 1 err "Слишком длинное имя «aaaaaaaaaa" --check "$work/names.pas"
expect 1 err "(32000 символов): можно не больше 127 символов." --check "$work/names.pas"
expect 1 err "Может быть, имелось в виду" --check "$work/near.pas"
expect 1 err "ставится одна точка, а здесь две" --check "$work/dots.pas"
expect 1 err "Недопустимый символ U+200B (пробел нулевой ширины)" --check "$work/zwsp.pas"
expect 1 err "Недопустимый символ U+202E (знак направления текста)" --check "$work/rtl.pas"
expect 1 err "Недопустимый символ U+FEFF (метка порядка байтов)" --check "$work/bom2.pas"
expect 1 err "Число «99999" --check "$work/digits.pas"
expect 1 err "…» (50000 символов) слишком велико" --check "$work/digits.pas"
expect 2 err "в кодировке UTF-32" --check "$work/utf32.pas"
expect 2 err "Файл слишком большой: 3 ГиБ, можно не больше 64 КиБ." --run "$work/sparse.pas"
expect 2 err "Файл слишком большой: можно не больше 64 КиБ." --run /dev/zero
expect 2 err "файл слишком большой: можно не больше 1 МиБ" --run "$work/reads.pas" --input /dev/zero
expect 2 err "символическая ссылка указывает сама на себя или по кругу" --run "$work/loop1"
expect 2 err "это папка, а не файл" --run "$work"
expect 2 err "после --run нужно имя файла, а оно пустое" --run ''
expect 2 err "после --input нужно имя файла, а оно пустое" --run "$work/reads.pas" --input ''
expect 0 out "42" --run "$work/reads.pas" --input "$work/bom.in"
expect 0 out "42" --run "$work/reads.pas" --input "$work/cr.in"
expect 0 out "42" --run "$work/reads.pas" --input <(printf '2 40')
expect 0 out "42" --run <(cat "$work/reads.pas") --input <(printf '2 40')
expect 2 err "Файл сохранён в кодировке UTF-16" --run "$work/reads.pas" --input "$work/utf16.in"
expect 1 err "а найдено «xxxxxxxxxx" --run "$work/reads.pas" --input "$work/token.in"
expect 1 err "…» (100000 символов)." --run "$work/reads.pas" --input "$work/token.in"
expect 0 out "hello" --run "$work/lines.pas" --input "$work/lines.in"
# Output that cannot be written (a full disk: /dev/full) is said, with status 2, in every mode,
# a run-time error after it too; never status 0 and a cut file.
full() { # status, text, arguments...
  local status=$1 text=$2
  shift 2
  local err got
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$program" "$@" 2>&1 >/dev/full)
  got=$?
  if [ "$got" -ne "$status" ] || [[ "$err" != *"$text"* ]]; then
    echo "FAILED: rowswap $* >/dev/full -> status $got, err «$err»"
    fail=$((fail + 1))
  else
    passed=$((passed + 1))
  fi
}
if [ -w /dev/full ]; then
  printf 'var i: integer;\nbegin\n  for i := 1 to 5000 do writeln(i)\nend.\n' >"$work/many.pas"
  printf 'begin\n  writeln(1)\nend.\n' >"$work/one.pas"
  full 2 "rowswap: вывод не записан: нет места на диске" --run "$work/many.pas"
  full 2 "rowswap: вывод не записан: нет места на диске" --run "$work/one.pas"
  full 2 "rowswap: вывод не записан: нет места на диске" --trace "$work/many.pas"
  full 2 "rowswap: вывод не записан: нет места на диске" --table "$work/one.pas"
  full 2 "fails.pas:4:3: ошибка выполнения: Индекс вне границ" --run "$work/fails.pas"
  full 2 "rowswap: вывод не записан: нет места на диске" --help
  full 2 "rowswap: вывод не записан: нет места на диске" --version
  full 0 "" --check "$work/one.pas"
fi
# Text files with --run: read from and written to the current folder, as a compiled program does;
# a file too large to write stops the program (status 1), one that cannot be written is status 2.
mkdir "$work/data"
printf '3 4\n' >"$work/data/in.txt"
printf "var f, g: text; a, b: integer;\nbegin\n  assign(f, 'in.txt'); reset(f); read(f, a, b);\n  assign(g, 'out.txt'); rewrite(g); writeln(g, a * b); close(g);\n  writeln('done')\nend.\n" >"$work/files.pas"
printf "var g: text; i: integer;\nbegin\n  assign(g, 'big.txt'); rewrite(g);\n  for i := 1 to 40000 do writeln(g, 'строка номер ', i, ' и ещё немного текста')\nend.\n" >"$work/big.pas"
printf "var g: text;\nbegin\n  assign(g, 'no/such/folder.txt'); rewrite(g); writeln(g, 1); close(g)\nend.\n" >"$work/nofolder.pas"
cd "$work/data" || exit 1
expect 0 out "done" --run "$work/files.pas"
if [ "$(cat "$work/data/out.txt" 2>/dev/null)" = 12 ]; then passed=$((passed + 1)); else echo "FAILED: out.txt is not 12"; fail=$((fail + 1)); fi
expect 1 err "ошибка выполнения: Программа записала в файл «big.txt» слишком много: больше 1 МиБ." --run "$work/big.pas"
expect 2 err "rowswap: Файл «no/such/folder.txt» не записан" --run "$work/nofolder.pas"
rm -f "$work/data/in.txt"
expect 1 err "Файл «in.txt» не найден (ошибка выполнения 2 Free Pascal)" --run "$work/files.pas"
cd - >/dev/null || exit 1
# The console modes load none of the window's libraries: no Qt library is opened for them.
printf 'begin\n  writeln(1)\nend.\n' >"$work/one.pas"
for mode in --run --check --trace --table; do
  loaded=$(LD_DEBUG=files "$program" "$mode" "$work/one.pas" 2>&1 >/dev/null | grep -o 'libQt6[A-Za-z]*' | sort -u | tr '\n' ' ')
  if [ -n "$loaded" ]; then echo "FAILED: rowswap $mode loads $loaded"; fail=$((fail + 1)); else passed=$((passed + 1)); fi
done
# The window comes from its library: with a platform Qt does not have, it is Qt that says so.
err=$(QT_QPA_PLATFORM=no-such-platform timeout 60 "$program" 2>&1 >/dev/null)
got=$?
if [ "$got" -eq 0 ] || [ "$got" -eq 124 ] || [[ "$err" != *'platform plugin "no-such-platform"'* ]]; then
  echo "FAILED: rowswap with no platform -> status $got, err «$err»"; fail=$((fail + 1))
else
  passed=$((passed + 1))
fi
# Without its library the program says so instead of opening nothing, and the console modes still
# work.
mkdir -p "$work/alone"
cp "$program" "$work/alone/rowswap"
program=$work/alone/rowswap
expect 1 err "rowswap: окно не открыть: не найдена библиотека librowswap-window.so"
expect 1 err "ни рядом с программой, ни в $work/alone/../lib/" task.pas
expect 0 out "1" --run "$work/one.pas"
# The same runs print the same steps; the seed decides the numbers.
a=$("$program" --run "$examples/rowswap_sample.pas" --seed 3)
b=$("$program" --run "$examples/rowswap_sample.pas" --seed 3)
if [ "$a" = "$b" ]; then passed=$((passed + 1)); else echo "FAILED: --seed 3 twice differs"; fail=$((fail + 1)); fi
echo "$passed passed, $fail failed"
[ "$fail" -eq 0 ]
