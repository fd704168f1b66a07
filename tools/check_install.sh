#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what lands there: the program and its window's
# library, the desktop entry, the icons in the hicolor sizes and the AppStream metadata, with
# their validators.
#   tools/check_install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
for f in bin/rowswap share/applications/org.rowswap.rowswap.desktop \
         share/metainfo/org.rowswap.rowswap.metainfo.xml share/man/man1/rowswap.1.gz \
         share/doc/rowswap/copyright share/doc/rowswap/changelog.gz \
         share/rowswap/examples/rowswap_sample.pas share/rowswap/examples/average_marks.in; do
  [ -e "$prefix/$f" ] || { echo "missing: $f"; fail=1; }
done
for s in 16 22 24 32 48 64 128 256; do
  f=$prefix/share/icons/hicolor/${s}x${s}/apps/org.rowswap.rowswap.png
  [ -s "$f" ] || { echo "missing icon: ${s}x${s}"; fail=1; }
done
desktop-file-validate "$prefix/share/applications/org.rowswap.rowswap.desktop" || fail=1
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.rowswap.rowswap.metainfo.xml" || fail=1
# The manual page renders without a warning.
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/rowswap.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "manual page: $man_warnings"; fail=1; }
# The installed program finds the installed examples: it runs one without a window.
out=$(env -u DISPLAY "$prefix/bin/rowswap" --run "$prefix/share/rowswap/examples/count_even.pas") ||
  { echo "the installed example does not run"; fail=1; }
[[ $out == *"Чётных элементов"* ]] || { echo "the installed example printed «$out»"; fail=1; }
# The window is a library of the program's own; the installed program finds it (with a platform Qt
# does not have, it is Qt that answers, so the window's library and Qt were loaded).
window=$(find "$prefix/lib" -path '*/rowswap/librowswap-window.so' 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "missing: lib/.../rowswap/librowswap-window.so"; fail=1; }
qt_says=$(QT_QPA_PLATFORM=no-such-platform "$prefix/bin/rowswap" 2>&1 >/dev/null) || true
[[ $qt_says == *'platform plugin "no-such-platform"'* ]] ||
  { echo "the installed program does not load its window: «$qt_says»"; fail=1; }
[ "$(ls "$prefix"/share/rowswap/examples/*.pas | wc -l)" -ge 10 ] || { echo "examples missing"; fail=1; }
[ "$fail" -eq 0 ] && echo "installed files: 1 passed, 0 failed"
exit "$fail"
