#!/usr/bin/env bash
# Builds rowswap for 64-bit Windows on Debian, against Qt cross-built once (build_qt.sh), and packs
# build-windows/rowswap-<version>-win64.zip: one folder with the program, its window's library, the
# Qt libraries and plugins that loads, the compiler's run-time libraries, a short README in Russian
# and the licences.
# Prints the zip's path.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
triple=x86_64-w64-mingw32
jobs=${ROWSWAP_JOBS:-$(nproc)}

qt=$(bash tools/windows/build_qt.sh)
qt_version=$(cat "$qt/licenses/VERSION")

build=build-windows
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DROWSWAP_TESTS=OFF -DROWSWAP_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=rowswap-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses"

# The program, without Qt, and its window, which loads Qt.
cp "$build/rowswap.exe" "$build/rowswap-window.dll" "$stage/"
for lib in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do cp "$qt/bin/$lib.dll" "$stage/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# Qt's own texts in Russian (context menus, dialog buttons): Debian's translation of the same Qt.
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  path=$($triple-g++-posix -print-file-name="$dll")
  [ -f "$path" ] || { echo "the compiler's $dll was not found" >&2; exit 1; }
  cp "$path" "$stage/"
done
find "$stage" -name '*.exe' -o -name '*.dll' | xargs $triple-strip --strip-unneeded

# The executable carries its icon and version, both marked Russian (1049) as their strings are.
resources=$(wrestool -l "$stage/rowswap.exe")
for type in group_icon version; do
  grep -q -- "--language=1049 \[type=$type" <<<"$resources" ||
    { echo "rowswap.exe has no Russian $type resource:" >&2; echo "$resources" >&2; exit 1; }
done

# Every library a binary imports is either in the package or part of Windows: a system library
# has an import library in the toolchain's sysroot, or is an API set.
missing=0
while read -r dll; do
  lower=${dll,,}
  if find "$stage" -maxdepth 1 -iname "$dll" | grep -q .; then continue; fi
  case "$lower" in api-ms-win-*|ext-ms-win-*) continue ;; esac
  [ -f "/usr/$triple/lib/lib${lower%.*}.a" ] && continue # (a .dll, or the spooler's .drv)
  echo "not in the package and not part of Windows: $dll" >&2
  missing=1
done < <(find "$stage" -name '*.exe' -o -name '*.dll' | xargs $triple-objdump -p \
           | sed -n 's/^\s*DLL Name: //p' | sort -u)
[ "$missing" -eq 0 ] || exit 1

# Text files for Windows: UTF-8 with a byte-order mark and CRLF line ends, so that every
# Notepad shows the Cyrillic.
windows_text() { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$1"; }
windows_text packaging/windows/README.txt >"$stage/README.txt"
# The example programs, which «Примеры» lists, as they are (UTF-8; the program reads LF and CRLF).
mkdir -p "$stage/examples"
cp examples/*.pas examples/*.in "$stage/examples/"
windows_text LICENSE >"$stage/licenses/rowswap.txt"
for f in LGPL-3.0-only GPL-2.0-only GPL-3.0-only Qt-GPL-exception-1.0 BSD-3-Clause MIT; do
  windows_text "$qt/licenses/$f.txt" >"$stage/licenses/Qt-$f.txt"
done
windows_text /usr/share/doc/gcc-mingw-w64-base/copyright >"$stage/licenses/gcc-runtime.txt"
windows_text /usr/share/doc/mingw-w64-common/copyright >"$stage/licenses/mingw-w64.txt"
{
  echo "rowswap.exe, rowswap-window.dll: MIT licence (rowswap.txt)."
  echo "Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, Qt6PrintSupport.dll, platforms/qwindows.dll, styles/qwindowsvistastyle.dll:"
  echo "  Qt ${qt_version%%+*}, under the GNU LGPL version 3"
  echo "  (Qt-LGPL-3.0-only.txt); the bundled third-party code under the licences beside it."
  echo "  Source: Debian's source package qt6-base, version ${qt_version}"
  echo "  (apt-get source qt6-base=${qt_version} on Debian 12), which this build was made from."
  echo "translations/qtbase_ru.qm: Qt's Russian translation, under the same licence; from"
  echo "  Debian's package qt6-translations-l10n (source package qt6-translations)."
  echo "libstdc++-6.dll, libgcc_s_seh-1.dll: GCC's run-time libraries, GPL 3 with the GCC Runtime"
  echo "  Library Exception (gcc-runtime.txt). Source: Debian's source package gcc-mingw-w64."
  echo "libwinpthread-1.dll: mingw-w64's winpthreads, MIT-style licence (mingw-w64.txt)."
  echo "  Source: Debian's source package mingw-w64."
} >"$build/package/sources.txt"
windows_text "$build/package/sources.txt" >"$stage/licenses/README.txt"

zip=$build/$name.zip
rm -f "$zip"
(cd "$build/package" && zip -q -r -9 -X "$root/$zip" "$name")
echo "$root/$zip"
