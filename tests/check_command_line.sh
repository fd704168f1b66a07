#!/usr/bin/env bash
# Runs the program with good and bad command lines and no display at all: --help and --version
# print and succeed; mistakes print a message on standard error and exit with status 2.
#   check_command_line.sh <program> <version>
set -u
program=$1
version=$2
fail=0
passed=0
expect() { # status, stream (out|err), text, arguments...
  local status=$1 stream=$2 text=$3
  shift 3
  local out err got
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>/tmp/rowswap-err.$$)
  got=$?
  err=$(cat /tmp/rowswap-err.$$)
  rm -f /tmp/rowswap-err.$$
  local where=$out
  [ "$stream" = err ] && where=$err
  if [ "$got" -ne "$status" ] || [[ "$where" != *"$text"* ]]; then
    echo "FAILED: rowswap $* -> status $got, out «$out», err «$err»"
    fail=$((fail + 1))
  else
    passed=$((passed + 1))
  fi
}
expect 0 out "rowswap $version" --version
expect 0 out "--scale <F>" --help
expect 2 err "«0»" --scale 0
expect 2 err "«abc»" --scale abc
expect 2 err "«10»" --scale 10
expect 2 err "--scale" --scale
expect 2 err "frobnicate" --frobnicate
echo "$passed passed, $fail failed"
[ "$fail" -eq 0 ]
