#!/usr/bin/env bash
# Runs test programs written for Free Pascal (its own tests/tbs and tests/test, say) through
# rowswap and through fpc -Mobjfpc -Cr -Co, and sorts each into one line of a report:
#   refused     rowswap does not compile it (a feature outside the subset, or a directive)
#   same        both print the same bytes and end with the same exit status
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
#   fpc_suite.sh <rowswap> <report file> <folder or file>...
set -u
if [ $# -lt 3 ]; then
    echo "usage: $0 <rowswap> <report file> <folder or file>..." >&2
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
while read -r src; do
    if grep -qiE '\{ *%(fail|norun|cpu|target|opt|result|needlibrary|interactive|recompile|files|skip|needs|delfiles|version|wpoparas|wpopasses|graph|configfile|note|hint|warning|knownrunerror|knowncompileerror|timeout)' "$src"; then
        continue
    fi
    echo "$src" >>"$work/list"
done <"$work/all"

one() {
    local src=$1 dir status ours fpcs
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
    if [ "$fpcs" -eq "$ours" ] && cmp -s fpc.out our.out; then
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
export -f one
export ROWSWAP=$rowswap WORK=$work
# shellcheck disable=SC2016 # expanded by the inner bash
xargs -P "${JOBS:-6}" -I{} bash -c 'one "$1"' _ {} <"$work/list" | sort >"$report"

total=$(wc -l <"$work/all")
run=$(wc -l <"$work/list")
echo "$total programs, $run without a test-suite mark"
cut -f1 "$report" | sort | uniq -c | sort -rn
