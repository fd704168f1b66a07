#!/usr/bin/env bash
# Cross-builds Qt (Core, Gui, Widgets, PrintSupport, shared libraries) for 64-bit Windows from Debian's own
# qt6-base source package, once, into a cache outside the clone. Prints the install prefix.
#
# The cache entry is keyed on everything that shapes the result: the source version (the host's
# Qt, so that the host's moc, rcc and uic match), the configure options, the toolchain file and
# the compiler. A finished entry holds a stamp file; an interrupted build is started afresh.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# The machine's cache when it may be written (as root, so the same whatever HOME is), else the
# user's.
if [ -w /var/cache ]; then
  cache=${ROWSWAP_CACHE:-/var/cache/rowswap}
else
  cache=${ROWSWAP_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rowswap}
fi
jobs=${ROWSWAP_JOBS:-$(nproc)}

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  # Only Core, Gui, Widgets and PrintSupport (the trace table's printing).
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  # The windows platform plugin of 6.4.2 does not compile with dynamic OpenGL but no OpenGL.
  -DFEATURE_dynamicgl=OFF
  # Bundled third-party code only, so that nothing of the host leaks in.
  -DFEATURE_pkg_config=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_zstd=OFF
  # The DirectWrite 3 font database needs Direct2D, which is off; Debian's source has no wintab.
  # Without Direct2D the DirectWrite font engine is not built into Gui at all, so DirectWrite is
  # off too: print support would otherwise call that engine and fail to link.
  -DFEATURE_directwrite3=OFF -DFEATURE_direct2d=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_directwrite=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -1)
key=$( { echo "$version"; echo "$compiler"; printf '%s\n' "${options[@]}"; cat "$here/mingw-w64.cmake"; } \
  | sha256sum | cut -c1-16)
prefix=$cache/qt-$version-win64-$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log=$cache/qt-$key.log
echo "Cross-building Qt $version for Windows into $prefix (once; log: $log)" >&2
work=$cache/qt-work-$key
# Whatever an interrupted or older build left behind goes; finished entries of other keys stay.
rm -rf "$cache"/qt-work-*
for old in "$cache"/qt-*-win64-*; do
  [ -e "$old/.complete" ] || rm -rf "$old"
done
mkdir -p "$work/src"
(
  cd "$work/src"
  # Debian's source package, with its patches (security fixes among them) applied.
  apt-get source -qq "qt6-base=$version" 2>&1
) >"$log"
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

# The toolchain file is kept with the installed Qt, whose own toolchain file loads it later.
mkdir -p "$prefix"
cp "$here/mingw-w64.cmake" "$prefix/mingw-w64.cmake"

start=$(date +%s)
{
  cmake -S "$src" -B "$work/build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" &&
    cmake --build "$work/build" -j "$jobs" &&
    cmake --install "$work/build"
} >>"$log" 2>&1 || { tail -40 "$log" >&2; echo "Qt cross-build failed; see $log" >&2; exit 1; }

# The licence texts of what the Windows package carries.
mkdir -p "$prefix/licenses"
cp "$src"/LICENSES/*.txt "$prefix/licenses/"
echo "$version" >"$prefix/licenses/VERSION"
rm -rf "$work"
echo "$(( $(date +%s) - start )) s" >"$prefix/.complete"
echo "Qt built in $(cat "$prefix/.complete")" >&2
echo "$prefix"
