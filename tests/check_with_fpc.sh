#!/usr/bin/env bash
# Runs the example programs and the test programs that run or fail at run time both through
# Free Pascal and through the interpreter, and compares: the same bytes on standard output, and
# both succeed (examples, run_*) or both fail (fail_*). Programs marked "(not in FPC)" fail only
# here by design and are left out. randomize becomes RandSeed := 1 for Free Pascal, and the
# interpreter runs with --seed 1, so random programs print the same numbers. Where a program
# has its expected output in NAME.out, that must match Free Pascal too. A program that fails
# must fail on the same line (Free Pascal's line of the innermost call, from its line info).
# Free Pascal runs as on a Russian Windows: on a Windows-1251 copy of the program and of its input
# (a file already in Windows-1251 is taken as it is), its output turned back into UTF-8.
# The others must end with the same exit status (a halt(code)'s code).
# A program's data files (the folder NAME.files) are beside it in the folder each one runs in,
# Windows-1251 copies for Free Pascal; the files in NAME.written must come out of both runs byte
# for byte (Free Pascal's turned back into UTF-8). A .dat file is a typed file's records: taken
# and compared as it is, both ways.
#   check_with_fpc.sh <rowswap> <repo-root>
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 <rowswap> <repo-root>" >&2
    exit 2
fi
if ! command -v fpc >/dev/null; then
    echo "fpc (Free Pascal) not found: install it (Debian: apt-get install fp-compiler)"
    exit 1
fi
rowswap=$(realpath -m "$1")
root=$(realpath -m "$2")
if [ ! -x "$rowswap" ]; then
    echo "$1: no such program"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A text file in Windows-1251: a UTF-8 one (its mark dropped) converted, any other as it is.
# A character Windows-1251 has not can stand only in a comment here, so it is left out.
to_windows_1251() {
    if iconv -f utf-8 -t utf-8 "$1" >/dev/null 2>&1; then
        LC_ALL=C sed '1s/^\xEF\xBB\xBF//' "$1" | iconv -c -f utf-8 -t cp1251
    else
        cat "$1"
    fi
}

# One folder per program: its source path in "src", Windows-1251 copies for Free Pascal in
# prog.pas and prog.in.
count=0
for src in "$root"/examples/*.pas "$root"/tests/pascal/run_*.pas "$root"/tests/pascal/fail_*.pas; do
    [ -f "$src" ] || continue
    grep -q '(not in FPC)' "$src" && continue
    count=$((count + 1))
    dir=$work/$count
    mkdir "$dir"
    printf '%s\n' "$src" >"$dir/src"
    to_windows_1251 "$src" | LC_ALL=C sed -E 's/\brandomize[[:space:]]*;/RandSeed := 1;/I' \
        >"$dir/prog.pas"
    if [ -f "${src%.pas}.in" ]; then
        to_windows_1251 "${src%.pas}.in" >"$dir/prog.in"
    fi
    mkdir "$dir/fpc_run" "$dir/our_run"
    if [ -d "${src%.pas}.files" ]; then
        for data in "${src%.pas}.files"/*; do
            case $data in
            *.dat) cp "$data" "$dir/fpc_run/" ;;
            *) to_windows_1251 "$data" >"$dir/fpc_run/$(basename "$data")" ;;
            esac
            cp "$data" "$dir/our_run/"
        done
    fi
    echo "$dir" >>"$work/list"
done
if [ "$count" -eq 0 ]; then
    echo "no programs found in $root/examples or $root/tests/pascal"
    exit 1
fi

# Compiles and runs one program both ways; leaves the outputs and exit statuses in its folder.
run_both() {
    local dir=$1 src input
    src=$(cat "$dir/src")
    input=${src%.pas}.in
    cd "$dir" || return
    if ! fpc -Mobjfpc -Cr -Co -O- -gl -v0 prog.pas >compile.log 2>&1 || [ ! -x prog ]; then
        echo compile >fpc.status
        return
    fi
    local args=(--run "$src") fpc_input=/dev/null
    if [ -f "$input" ]; then
        args+=(--input "$input")
        fpc_input=$dir/prog.in
    fi
    args+=(--seed 1)
    (cd fpc_run && timeout 10 ../prog <"$fpc_input" >../fpc.1251 2>../fpc.err)
    echo $? >fpc.status
    if ! iconv -f cp1251 -t utf-8 fpc.1251 >fpc.out 2>fpc.iconv; then
        echo iconv >fpc.status
    fi
    (cd our_run && QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
        timeout 10 "$ROWSWAP" "${args[@]}" </dev/null >../our.out 2>../our.err)
    echo $? >our.status
}
export -f run_both
export ROWSWAP=$rowswap
# shellcheck disable=SC2016 # expanded by the inner bash
xargs -P "$(nproc)" -I{} bash -c 'run_both "$1"' _ {} <"$work/list"

# A few lines of difference between two outputs, indented.
short_diff() {
    diff "$1" "$2" | head -n 6 | sed 's/^/    /'
}

passed=0
failed=0
while read -r dir; do
    src=$(cat "$dir/src")
    name=${src#"$root"/}
    fpc_status=$(cat "$dir/fpc.status" 2>/dev/null || echo missing)
    if [ "$fpc_status" = compile ]; then
        echo "$name: Free Pascal does not compile it"
        grep -E '^prog\.pas\(' "$dir/compile.log" | head -n 3 | sed 's/^/    /'
        failed=$((failed + 1))
        continue
    fi
    if [ "$fpc_status" = iconv ]; then
        echo "$name: Free Pascal prints a byte that Windows-1251 leaves empty (0x98)"
        failed=$((failed + 1))
        continue
    fi
    our_status=$(cat "$dir/our.status")
    problem=""
    case $(basename "$src") in
        fail_*)
            if [ "$fpc_status" -eq 0 ] || [ "$fpc_status" -eq 124 ]; then
                problem="Free Pascal does not fail on it (exit $fpc_status)"
            elif [ "$our_status" -ne 1 ]; then
                problem="the interpreter exits with $our_status, not 1"
            else
                fpc_line=$(grep -o 'line [0-9]* of prog\.pas' "$dir/fpc.err" | head -n 1 |
                    cut -d' ' -f2)
                our_line=$(sed -n 's/^.*\.pas:\([0-9]*\):[0-9]*: ошибка выполнения.*/\1/p' \
                    "$dir/our.err" | head -n 1)
                if [ -n "$fpc_line" ] && [ "$fpc_line" != "$our_line" ]; then
                    problem="Free Pascal fails on line $fpc_line, the interpreter on ${our_line:-none}"
                fi
            fi
            ;;
        *)
            if [ "$fpc_status" -ne "$our_status" ]; then
                problem="Free Pascal exits with $fpc_status, the interpreter with $our_status:"
                problem+=" $(head -n 1 "$dir/fpc.err")$(head -n 1 "$dir/our.err")"
            fi
            ;;
    esac
    if [ -n "$problem" ]; then
        echo "$name: $problem"
    elif ! cmp -s "$dir/fpc.out" "$dir/our.out"; then
        problem=output
        echo "$name: the outputs differ (< Free Pascal, > interpreter)"
        short_diff "$dir/fpc.out" "$dir/our.out"
    elif [ -f "${src%.pas}.out" ] && ! cmp -s "$dir/fpc.out" "${src%.pas}.out"; then
        problem=stored
        echo "$name: ${name%.pas}.out is not what Free Pascal prints (< Free Pascal, > file)"
        short_diff "$dir/fpc.out" "${src%.pas}.out"
    elif [ -d "${src%.pas}.written" ]; then
        for want in "${src%.pas}.written"/*; do
            file=$(basename "$want")
            case $file in
            *.dat) from_fpc=(cat) ;;
            *) from_fpc=(iconv -f cp1251 -t utf-8) ;;
            esac
            if ! "${from_fpc[@]}" "$dir/fpc_run/$file" 2>/dev/null | cmp -s - "$want"; then
                problem=written
                echo "$name: Free Pascal does not write ${name%.pas}.written/$file so"
            elif ! cmp -s "$dir/our_run/$file" "$want"; then
                problem=written
                echo "$name: the interpreter does not write ${name%.pas}.written/$file so"
            fi
        done
    fi
    if [ -n "$problem" ]; then
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
done <"$work/list"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
