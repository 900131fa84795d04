#!/usr/bin/env bash
# Whole-process instruction counts of the program and of an empty program
# with <iostream>, and the program's write calls to standard output.
# Needs valgrind and strace; takes a build folder, build/default by default.
set -euo pipefail
build=${1:-build/default}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

count() {
  valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" \
    >/dev/null 2>"$scratch/log"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/log"
}

program=$(count "$build/feladat36")
empty=$(count "$build/bench/empty_iostream")
echo "feladat36:      $program instructions"
echo "empty_iostream: $empty instructions"
awk -v p="$program" -v e="$empty" \
  'BEGIN { printf "difference:     %+.2f%%\n", (p - e) * 100 / e }'

strace -f -e trace=write -o "$scratch/trace" "$build/feladat36" >/dev/null
echo "writes to stdout: $(grep -c '^[0-9]* *write(1,' "$scratch/trace")"
