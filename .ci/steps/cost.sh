#!/usr/bin/env bash
# The program's cost, counted with callgrind and strace, and the gate shown
# to reject a program a fifth costlier.
# packages: g++ make cmake valgrind strace
# limit: 600
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

build=$CI_SCRATCH/build
cmake --preset default -B "$build" -DBUILD_TESTING=OFF
cmake --build "$build"
bench/measure.sh "$build"
must_fail "the cost gate on a program a fifth costlier" \
  "costs more than 1.05 times" bench/measure.sh "$build" "$build/bench/costly"
