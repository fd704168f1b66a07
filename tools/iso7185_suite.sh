#!/usr/bin/env bash
# Runs the ISO 7185 tests of Pascal-P6 (github.com/samiam95124/Pascal-P6, standard_tests/ at the
# commit pinned below) through rowswap and fpc -Mobjfpc -Cr -Co, with tools/fpc_suite.sh:
#   - the acceptance test iso7185pat.pas, cut into one program per test by tools/iso7185_cut.py;
#   - the rejection tests iso7185prtNNNN.pas, each a program with one error that ISO 7185 wants
#     found, at compile time or at run time.
# Of the acceptance tests both print alike, it also says how many print the same under fpc -Miso
# (Free Pascal's ISO mode): the others differ only by the mode (booleans in lower case, mod of a
# negative number, …), and rowswap follows objfpc as everywhere.
#   iso7185_suite.sh <rowswap> <Pascal-P6 git folder or clone> <report folder>
# The reports: <report folder>/acceptance.txt, rejection.txt, iso_mode.txt.
set -u
commit=9cac34fc1b5d7bfce184f56790ca8dbdec841b54
if [ $# -ne 3 ]; then
    echo "usage: $0 <rowswap> <Pascal-P6 git folder or clone> <report folder>" >&2
    exit 2
fi
here=$(dirname "$(realpath "$0")")
rowswap=$(realpath -m "$1")
source=$(realpath -m "$2")
reports=$(realpath -m "$3")
command -v fpc >/dev/null || {
    echo "fpc (Free Pascal) not found" >&2
    exit 1
}
mkdir -p "$reports"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! git -C "$source" archive "$commit" standard_tests | tar -x -C "$work"; then
    echo "$source: no commit $commit of Pascal-P6 there" >&2
    exit 1
fi
tests=$work/standard_tests
mkdir -p "$work/acceptance" "$work/rejection"
python3 "$here/iso7185_cut.py" "$tests/iso7185pat.pas" "$work/acceptance" >/dev/null || exit 1
cp "$tests"/iso7185prt*.pas "$work/rejection/"

echo "Acceptance test, one program per test:"
"$here/fpc_suite.sh" "$rowswap" "$reports/acceptance.txt" "$work/acceptance"
echo "Rejection tests:"
"$here/fpc_suite.sh" "$rowswap" "$reports/rejection.txt" "$work/rejection"

# The same acceptance tests under Free Pascal's ISO mode.
iso_mode() {
    local src=$1 dir
    dir=$WORK/mode/$(basename "$src" .pas)
    mkdir -p "$dir"
    cp "$src" "$dir/prog.pas"
    cd "$dir" || return
    fpc -Mobjfpc -Cr -Co -O- -v0 -oobjfpc prog.pas >/dev/null 2>&1 &&
        timeout 10 ./objfpc </dev/null >objfpc.out 2>/dev/null
    if ! fpc -Miso -Cr -Co -O- -v0 -oiso prog.pas >iso.log 2>&1; then
        printf 'iso-refuses\t%s\t%s\n' "$src" "$(grep -m1 -E 'Error|Fatal' iso.log | cut -c1-120)"
    elif timeout 10 ./iso </dev/null >iso.out 2>/dev/null && cmp -s objfpc.out iso.out; then
        printf 'iso-same\t%s\n' "$src"
    elif cmp -s <(tr '[:upper:]' '[:lower:]' <objfpc.out) <(tr '[:upper:]' '[:lower:]' <iso.out); then
        printf 'iso-case\t%s\tbooleans in lower case\n' "$src"
    else
        printf 'iso-differs\t%s\t%s\n' "$src" "$(diff objfpc.out iso.out | head -n 3 | tr '\n' ' ' | cut -c1-160)"
    fi
}
export -f iso_mode
export WORK=$work
# shellcheck disable=SC2016 # expanded by the inner bash
grep -E '^same' "$reports/acceptance.txt" | cut -f2 |
    xargs -P "${JOBS:-6}" -I{} bash -c 'iso_mode "$1"' _ {} | sort >"$reports/iso_mode.txt"
echo "Of those alike, under fpc -Miso:"
cut -f1 "$reports/iso_mode.txt" | sort | uniq -c | sort -rn
