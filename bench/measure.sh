#!/usr/bin/env bash
# Whole-process instruction counts of the program and of an empty program
# with <iostream>. Fails when the program costs more than 1.05 times the
# empty one. These are counts, not times, so they hold on a busy machine.
# Its write calls, one per line, are counted by the tests.
# Needs valgrind; takes a build folder, the default preset's by
# default, and the program to measure, that folder's feladat36 by default.
# The programs it compares with it builds in that folder.
# Sanitizer builds cannot be counted: valgrind does not run them.
set -euo pipefail
build=${1:-$(dirname "$0")/../build/default}
measured=${2:-$build/feladat36}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "measure.sh: $*" >&2
  exit 1
}

command -v valgrind >/dev/null || fail "valgrind is not installed"
# The empty program, and the costly one that shows the gate closing, are
# built here, in the program's own build folder and so with its settings.
cmake --build "$build" --target empty_iostream costly >&2 ||
  fail "cannot build the programs to compare with in $build"
[[ -x $measured ]] || fail "no $measured: build the project first"

count() {
  local status=0
  valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" \
    >/dev/null 2>"$scratch/log" || status=$?
  if ((status != 0)); then
    cat "$scratch/log" >&2
    fail "valgrind $*: exit status $status, so no count"
  fi
  local collected
  collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/log")
  [[ -n $collected ]] || fail "valgrind $*: no instruction count"
  echo "$collected"
}

program=$(count "$measured")
empty=$(count "$build/bench/empty_iostream")
echo "program:        $program instructions"
echo "empty_iostream: $empty instructions"
awk -v p="$program" -v e="$empty" \
  'BEGIN { printf "difference:     %+.2f%%\n", (p - e) * 100 / e }'

((program * 100 <= empty * 105)) ||
  fail "the program costs more than 1.05 times the empty program"
