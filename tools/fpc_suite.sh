#!/usr/bin/env bash
# Runs test programs written for Free Pascal (its own tests/tbs and tests/test, say) through
# rowswap and through fpc -Mobjfpc -Cr -Co, and sorts each into one line of a report:
#   refused     rowswap does not compile it (a feature outside the subset, or a directive)
#   same        both print the same (Free Pascal's bytes taken as Windows-1251 where they are
#               not the same bytes) and end with the same exit status
#   differs     both run, with different output or exit status (the first lines are shown)
#   ours-fails  rowswap stops with a run-time error where Free Pascal ends with status 0
#   fpc-fails   Free Pascal does not compile it, or stops where rowswap does not
#   both-stop   both print the same and then stop with a run-time error (Free Pascal's exit
#               status is its error's number, rowswap's 1)
#   const-stop  Free Pascal refuses a constant that is wrong in the text (range check error while
#               evaluating constants, division by zero) and rowswap stops on it at run time, as
#               docs/language.md 4.3 says
# Programs marked for the test suite as failing to compile, not to be run, for another CPU or
# system, with options of their own, or with a result of their own (%FAIL, %NORUN, %CPU,
# %TARGET, %OPT, %RESULT, %NEEDLIBRARY, %INTERACTIVE, %RECOMPILE, %FILES, %SKIP…) are left out.
# With --must-fail it takes the programs marked %FAIL instead (tests/tbf, tests/webtbf; the other
# marks left out as before) and sorts each as
#   refused     rowswap refuses it, as it should be
#   accepted    rowswap compiles it, and Free Pascal refuses it (its first error is shown)
#   fpc-takes   both compile it: the installed Free Pascal (3.2.2) too, a fault mended later
#   fpc_suite.sh [--must-fail] <rowswap> <report file> <folder or file>...
set -u
mustfail=0
if [ "${1:-}" = --must-fail ]; then
    mustfail=1
    shift
fi
if [ $# -lt 3 ]; then
    echo "usage: $0 [--must-fail] <rowswap> <report file> <folder or file>..." >&2
    exit 2
fi
rowswap=$(realpath -m "$1")
report=$(realpath -m "$2")
shift 2
command -v fpc >/dev/null || {
    echo "fpc (Free Pascal) not found" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find "$@" -maxdepth 1 -type f \( -name '*.pp' -o -name '*.pas' \) | sort >"$work/all"
: >"$work/list"
marks='norun|cpu|target|opt|result|needlibrary|interactive|recompile|files|skip|needs|delfiles|version|wpoparas|wpopasses|graph|configfile|note|hint|warning|knownrunerror|knowncompileerror|timeout'
[ "$mustfail" -eq 1 ] || marks="fail|$marks"
while read -r src; do
    if [ "$mustfail" -eq 1 ] && ! grep -qiE '\{ *%fail' "$src"; then
        continue
    fi
    if grep -qiE "\\{ *%($marks)" "$src"; then
        continue
    fi
    echo "$src" >>"$work/list"
done <"$work/all"

# A must-fail program: refused by rowswap, or how Free Pascal takes it.
refuse() {
    local src=$1 dir
    dir=$WORK/$(echo "$src" | md5sum | cut -c1-12)
    mkdir -p "$dir"
    cp "$src" "$dir/prog.pas"
    cd "$dir" || return
    if ! QT_QPA_PLATFORM=offscreen timeout 20 "$ROWSWAP" --check prog.pas >/dev/null 2>check.err; then
        printf 'refused\t%s\t%s\n' "$src" "$(head -n 1 check.err | cut -c1-160)"
    elif timeout 60 fpc -Mobjfpc -Cr -Co -O- -v0 prog.pas >compile.log 2>&1 && [ -x prog ]; then
        printf 'fpc-takes\t%s\n' "$src"
    else
        printf 'accepted\t%s\t%s\n' "$src" "$(grep -m1 -E 'Error|Fatal' compile.log | cut -c1-120)"
    fi
}

one() {
    local src=$1 dir ours fpcs
    dir=$WORK/$(echo "$src" | md5sum | cut -c1-12)
    mkdir -p "$dir"
    cp "$src" "$dir/prog.pas"
    cd "$dir" || return
    if ! QT_QPA_PLATFORM=offscreen timeout 20 "$ROWSWAP" --check prog.pas >/dev/null 2>check.err; then
        printf 'refused\t%s\t%s\n' "$src" "$(head -n 1 check.err | cut -c1-160)"
        return
    fi
    if ! timeout 60 fpc -Mobjfpc -Cr -Co -O- -gl -v0 prog.pas >compile.log 2>&1 || [ ! -x prog ]; then
        if grep -qE 'Error: (range check error while evaluating constants|Division by zero)' \
            compile.log &&
            ! QT_QPA_PLATFORM=offscreen timeout 20 "$ROWSWAP" --run prog.pas --seed 0 \
                </dev/null >our.out 2>our.err && grep -q 'ошибка выполнения' our.err; then
            printf 'const-stop\t%s\t%s\n' "$src" "$(head -n 1 our.err | cut -c1-160)"
            return
        fi
        printf 'fpc-fails\t%s\tdoes not compile: %s\n' "$src" \
            "$(grep -m1 -E 'Error|Fatal' compile.log | cut -c1-120)"
        return
    fi
    timeout 10 ./prog </dev/null >fpc.out 2>fpc.err
    fpcs=$?
    QT_QPA_PLATFORM=offscreen timeout 20 "$ROWSWAP" --run prog.pas --seed 0 </dev/null \
        >our.out 2>our.err
    ours=$?
    # rowswap prints a program's letters as a Russian Windows shows them (docs/language.md 1.1):
    # Free Pascal's bytes read as Windows-1251.
    if ! iconv -f cp1251 -t utf-8 fpc.out >fpc.utf8 2>/dev/null; then
        cp fpc.out fpc.utf8
    fi
    if [ "$fpcs" -eq "$ours" ] && { cmp -s fpc.out our.out || cmp -s fpc.utf8 our.out; }; then
        printf 'same\t%s\n' "$src"
    elif [ "$ours" -eq 1 ] && [ "$fpcs" -ge 200 ] && grep -q 'Runtime error' fpc.err &&
        grep -q 'ошибка выполнения' our.err && cmp -s fpc.out our.out; then
        printf 'both-stop\t%s\t%s\n' "$src" "$(head -n 1 our.err | cut -c1-160)"
    elif [ "$ours" -eq 1 ] && [ "$fpcs" -eq 0 ] && [ -s our.err ]; then
        printf 'ours-fails\t%s\t%s\n' "$src" "$(head -n 1 our.err | cut -c1-200)"
    elif [ "$fpcs" -ne 0 ] && [ "$fpcs" -ne "$ours" ] && [ "$fpcs" -ge 124 ]; then
        printf 'fpc-fails\t%s\texit %s: %s\n' "$src" "$fpcs" "$(head -n 1 fpc.err | cut -c1-80)"
    else
        printf 'differs\t%s\texit fpc %s, rowswap %s; %s\n' "$src" "$fpcs" "$ours" \
            "$(diff fpc.out our.out | head -n 3 | tr '\n' ' ' | cut -c1-160) $(head -n 1 our.err | cut -c1-120)"
    fi
}
export -f one refuse
export ROWSWAP=$rowswap WORK=$work
what=one
[ "$mustfail" -eq 1 ] && what=refuse
# shellcheck disable=SC2016 # expanded by the inner bash
xargs -P "${JOBS:-6}" -I{} bash -c "$what"' "$1"' _ {} <"$work/list" | sort >"$report"

total=$(wc -l <"$work/all")
run=$(wc -l <"$work/list")
if [ "$mustfail" -eq 1 ]; then
    echo "$total programs, $run marked to fail to compile (and nothing else)"
else
    echo "$total programs, $run without a test-suite mark"
fi
cut -f1 "$report" | sort | uniq -c | sort -rn
