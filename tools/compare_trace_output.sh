#!/bin/sh
# Runs two builds of rowswap with --trace (and --run, --table) on every program of the tests and the
# examples and says where their output, messages or exit status differ.
# Usage: tools/compare_trace_output.sh REFERENCE_ROWSWAP NEW_ROWSWAP
set -u
ref=$1
new=$2
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
count=0
differ=0
for prog in "$root"/tests/pascal/*.pas "$root"/examples/*.pas "$root"/tests/fuzz/seeds/*.pas \
    "$root"/tests/fuzz/crashes/*.pas; do
    [ -f "$prog" ] || continue
    input=${prog%.pas}.in
    for mode in --trace --run --table; do
        set -- "$mode" "$prog" --seed 1
        [ -f "$input" ] && set -- "$@" --input "$input"
        "$ref" "$@" >"$tmp/ref.out" 2>"$tmp/ref.err" </dev/null
        refStatus=$?
        "$new" "$@" >"$tmp/new.out" 2>"$tmp/new.err" </dev/null
        newStatus=$?
        count=$((count + 1))
        if [ $refStatus -ne $newStatus ] || ! cmp -s "$tmp/ref.out" "$tmp/new.out" ||
            ! cmp -s "$tmp/ref.err" "$tmp/new.err"; then
            echo "differs: $mode $prog (status $refStatus, $newStatus)"
            differ=$((differ + 1))
        fi
    done
done
echo "$count runs compared, $differ differ"
[ $differ -eq 0 ]
