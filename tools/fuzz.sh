#!/usr/bin/env bash
# Fuzzes the Pascal interpreter with libFuzzer. Two ways:
#
#   bash tools/fuzz.sh --ci [runs]   the test command's run: the same answer every time on the same
#                                    code. A fixed seed and a fixed number of runs (150000 unless
#                                    given), starting from the kept seeds only (the test programs,
#                                    the examples, tests/fuzz/seeds/), address space layout fixed.
#   bash tools/fuzz.sh [seconds]     exploring by hand, for as long as you like (60 s unless
#                                    given): a random seed, and the corpus it grows is kept in
#                                    build-fuzz/fuzz-corpus/ for the next time.
#
# Builds tests/fuzz/interpreter_fuzz with clang in build-fuzz/. A crash, a hang or a failed check
# is copied into tests/fuzz/crashes/, where the interpreter_fuzz_replay test replays it from then
# on, and the script exits with status 1: mend the fault and keep the input.
set -euo pipefail

usage() {
    echo "usage: bash tools/fuzz.sh --ci [runs] | bash tools/fuzz.sh [seconds]" >&2
    exit 2
}
mode=explore
limit=60
if [[ ${1:-} == --ci ]]; then
    mode=ci
    limit=${2:-150000}
elif [[ $# -gt 0 ]]; then
    limit=$1
fi
[[ $limit =~ ^[1-9][0-9]*$ && $# -le 2 ]] || usage

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
cd "$root"

log=$build/fuzz-configure.log
mkdir -p "$build"
if ! CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DROWSWAP_FUZZ=ON \
        -DROWSWAP_WINDOW=OFF -DROWSWAP_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz.sh: cmake failed" >&2
    exit 2
fi
cmake --build build-fuzz --target interpreter_fuzz

# The seeds: every test program and example, with its input after "\n%%\n" when it has one, and
# the hand-made seeds of tests/fuzz/seeds/ (long names and numbers, marks, invisible characters).
# Not the saved crashes: the replay test runs those, and a known one would stop every run here.
seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
if [[ $mode == ci ]]; then
    corpus=$build/fuzz-ci-corpus # begun afresh each time, so that each run starts alike
    rm -rf "$corpus"
fi
rm -rf "$seeds" "$artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"
cp tests/fuzz/seeds/* "$seeds/"
for program in tests/pascal/*.pas tests/abc/*.pas examples/*.pas; do
    [[ -f $program ]] || continue
    seed=$seeds/$(basename "$(dirname "$program")")_$(basename "$program")
    cp "$program" "$seed"
    if [[ -f ${program%.pas}.in ]]; then
        [[ -z $(tail -c 1 "$program") ]] || printf '\n' >>"$seed"
        printf '%%%%\n' >>"$seed"
        cat "${program%.pas}.in" >>"$seed"
    fi
done

run_log=$build/fuzz-run.log
options=(-max_len=70000 -rss_limit_mb=2048 -dict=../tests/fuzz/pascal.dict -print_final_stats=1
    -artifact_prefix=fuzz-artifacts/)
launcher=()
if [[ $mode == ci ]]; then
    # The same inputs in the same order: one seed, a count of runs rather than a time, and a
    # per-input time-out generous enough that a loaded machine does not turn a slow input into a
    # find (the interpreter bounds every run by its steps anyway), and no reloading of the corpus
    # folder, which goes by the clock. The memory laid out alike wherever the clone is, since
    # string values are addresses: the address space fixed, the same environment and the same
    # relative paths, and no comparisons of values (addresses among them) fed back as words.
    options+=(-seed=1 -runs="$limit" -timeout=60 -reload=0 -use_cmp=0)
    launcher=(env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8)
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        launcher+=(setarch "$(uname -m)" -R)
    fi
else
    options+=(-max_total_time="$limit" -timeout=10)
fi
set +e
(cd "$build" && "${launcher[@]}" ./tests/fuzz/interpreter_fuzz "${options[@]}" \
    "$(basename "$corpus")" fuzz-seeds) 2>&1 | tee "$run_log"
status=${PIPESTATUS[0]}
set -e

# "Done N runs in S second(s)" when the time is up; the final stats also after a crash.
runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$run_log" |
    tail -n 1)
if [[ -z $runs ]]; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$run_log" | tail -n 1) runs"
fi

found=0
for artifact in "$artifacts"/*; do
    [[ -f $artifact ]] || continue
    cp "$artifact" tests/fuzz/crashes/
    echo "fuzz.sh: saved tests/fuzz/crashes/$(basename "$artifact")"
    found=1
done

echo "fuzz.sh: interpreter_fuzz: $runs, corpus of $(find "$corpus" -type f | wc -l) inputs"
if [[ $status -ne 0 || $found -ne 0 ]]; then
    echo "fuzz.sh: the fuzzer found a fault (status $status); see $run_log" >&2
    exit 1
fi
