#!/usr/bin/env bash
# Builds the Debian package of a build with cpack and has lintian check it: any error or warning
# fails.
#   tools/check_package.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "cpack made no package"; exit 1; }
if lintian --info --fail-on error,warning "$deb"; then
  echo "lintian $(basename "$deb"): 1 passed, 0 failed"
else
  echo "lintian $(basename "$deb"): 0 passed, 1 failed"
  exit 1
fi
