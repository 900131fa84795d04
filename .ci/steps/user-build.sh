#!/usr/bin/env bash
# The compiler the user names in CXX: in a build folder that the README's
# configure made with GCC, CXX=clang++ stops and says so; CONTRIBUTING.md's
# line that configures it afresh builds with Clang, and makes the program
# and its tests, not the cost measurement's programs; and the check that
# GCC built a program, which the gcc step makes, fails on that one.
# packages: readme clang binutils git
# limit: 900
# labels: build
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

clang_line=$(contributing_line 'CXX=clang++ cmake --preset default --fresh')
git clone -q . "$CI_SCRATCH/feladat36"
cd "$CI_SCRATCH/feladat36"
cmake --preset default >/dev/null
must_fail "CXX=clang++ in a build folder of GCC" \
  "first configured with /usr/bin/c++ and keeps it" \
  env CXX=clang++ cmake --preset default
echo "+ $clang_line"
bash -c "$clang_line"

comment=$(readelf -p .comment build/default/feladat36)
[[ $comment == *"clang version"* ]] ||
  fail "CONTRIBUTING's Clang build: the program is not Clang's: $comment"
must_fail "the check that GCC built a program, on Clang's" "was not built by GCC" \
  built_by_gcc build/default/feladat36
tests=(build/default/tests/*_tests)
[[ -x ${tests[0]} ]] || fail "the Clang build made no tests"
made=$(find build/default/bench -type f -executable)
[[ -z $made ]] || fail "the Clang build made the cost measurement's: $made"
