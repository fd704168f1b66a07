#!/usr/bin/env bash
# Fuzzes the Pascal interpreter with libFuzzer for a while: bash tools/fuzz.sh [seconds]
# (60 by default). Builds tests/fuzz/interpreter_fuzz with clang in build-fuzz/, starts from the
# test programs and examples, and keeps the corpus it grows in build-fuzz/fuzz-corpus/ for the
# next time. A crash, a hang or a failed check is copied into tests/fuzz/crashes/, where the
# interpreter_fuzz_replay test picks it up, and the script exits with status 1.
set -euo pipefail

seconds=${1:-60}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bash tools/fuzz.sh [seconds]" >&2
    exit 2
fi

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
rm -rf "$seeds" "$artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"
cp tests/fuzz/seeds/* "$seeds/"
for program in tests/pascal/*.pas examples/*.pas; do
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
set +e
"$build/tests/fuzz/interpreter_fuzz" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
    -rss_limit_mb=2048 -dict=tests/fuzz/pascal.dict -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$seeds" 2>&1 | tee "$run_log"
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
