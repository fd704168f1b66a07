#!/usr/bin/env bash
# Installs what the project needs from Debian's packages (only what is missing), builds it, and
# then opens the program, runs every test, or runs the benchmarks.
#
#   tools/setup.sh run     build and open the window
#   tools/setup.sh test    build and run every test (also with the sanitizers)
#   tools/setup.sh bench   build with optimisation and run the benchmarks
#   tools/setup.sh windows cross-build the Windows program (Qt once, into a cache outside the
#                          clone), pack build-windows/rowswap-<version>-win64.zip and try it
#                          under Wine
set -euo pipefail

cd "$(dirname "$0")/.."
what=${1:-run}
usage() { echo "usage: $0 run|test|bench|windows" >&2; exit 2; }
case "$what" in run | test | bench | windows) ;; *) usage ;; esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(
  cmake ninja-build g++ clang-format    # the build, and the format check
  qt6-base-dev libgl-dev                # Qt 6 Widgets
  libgtest-dev libbenchmark-dev         # tests and benchmarks
  qt6-base-private-dev                  # the accessibility test stands in for the platform bridge
  fonts-liberation fonts-wine           # faces metric-compatible with Courier New and Tahoma
  qt6-translations-l10n                 # Qt's own texts (menus, dialogs) in Russian
  desktop-file-utils appstream dpkg-dev lintian man-db # checks of the installed files and package
)
if [ "$what" = test ]; then
  packages+=(
    fp-compiler                           # Free Pascal: what a Pascal program prints
    clang libclang-rt-14-dev              # the fuzz run of the interpreter
    python3 libreoffice-calc-nogui        # the CSV read as a spreadsheet reads it
    poppler-utils                         # the printed pages drawn, to measure them
  )
fi
if [ "$what" = windows ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools # the cross compiler
    qt6-base-dev-tools dpkg-dev           # the host's moc, rcc and uic; Qt's source package
    zip unzip icoutils                    # the package and a look at its resources
    wine wine64 xclip                     # the check under Wine, with the clipboard
    xvfb xauth x11-utils xdotool imagemagick # a display to run it on, keys, screenshots
  )
fi

# Qt for Windows is built from Debian's own source package, which needs apt's source lists. Where
# there are none, they are made from the machine's Debian package lists.
ensure_deb_src() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:' && return
  local list=/etc/apt/sources.list.d/rowswap-deb-src
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas of Debian's archive whose type is deb, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types: *deb( *\n|$)/ && /debian/ { sub(/Types: *deb/, "Types: deb-src"); print }' "$f"
  done | $sudo tee "$list.sources" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$list.list" >/dev/null
  fi
  $sudo apt-get update -qq
}

bash tools/install_packages.sh "${packages[@]}"
[ "$what" = windows ] && ensure_deb_src

jobs=$(nproc)
configure_and_build() { # dir, extra cmake arguments...
  local dir=$1; shift
  # A build folder made with another generator is configured afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "$what" in
  run)
    configure_and_build build
    exec ./build/rowswap
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    configure_and_build build
    (cd build && ctest --output-on-failure -j "$jobs")
    # The same tests once more with AddressSanitizer, UndefinedBehaviorSanitizer and leak checks.
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DROWSWAP_SANITIZE=ON -DROWSWAP_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS=suppressions="$PWD/../tools/lsan.supp" ctest --output-on-failure -j "$jobs")
    # The interpreter fuzzed (clang's libFuzzer, its own build folder): a fixed seed and count of
    # runs, so that the same code always gets the same answer.
    bash tools/fuzz.sh --ci "${ROWSWAP_FUZZ_RUNS:-150000}"
    ;;
  bench)
    configure_and_build build-release -DCMAKE_BUILD_TYPE=Release -DROWSWAP_TESTS=OFF
    reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
    ./build-release/bench/engine_bench "${reps[@]}"
    ./build-release/bench/interpreter_bench "${reps[@]}"
    ./build-release/bench/window_bench "${reps[@]}"
    ./build-release/bench/trace_table_bench "${reps[@]}"
    ./build-release/bench/run_over_fpc_bench
    [ -z "${DISPLAY:-}" ] || ./build-release/bench/first_frame_bench
    ./build-release/bench/window_probe bare --run
    ./build-release/bench/window_probe text --run
    ./build-release/bench/window_probe form --run
    ./build-release/bench/window_probe program --run
    ;;
  windows)
    zip=$(bash tools/windows/build.sh)
    echo "Built $zip ($(du -h "$zip" | cut -f1))"
    bash tools/windows/wine_check.sh "$zip"
    ;;
esac
