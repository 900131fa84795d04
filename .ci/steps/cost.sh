#!/usr/bin/env bash
# The program's cost, counted with callgrind by CONTRIBUTING.md's line, in
# a clone, and the gate shown to reject a program a fifth costlier.
# packages: g++ make cmake libgtest-dev valgrind git dpkg-dev
# limit: 600
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

cost_line=$(contributing_line '&& bench/measure.sh' Cost)
git clone -q . "$CI_SCRATCH/feladat36"
cd "$CI_SCRATCH/feladat36"
echo "+ $cost_line"
bash -c "$cost_line"
must_fail "the cost gate on a program a fifth costlier" \
  "costs more than 1.05 times" bench/measure.sh build/default \
  build/default/bench/costly
