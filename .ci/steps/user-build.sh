#!/usr/bin/env bash
# The README's build, with the compiler the user names in CXX: it builds
# with that compiler, and makes the program and its tests, not the cost
# measurement's programs.
# packages: binutils clang cmake dpkg-dev git libgtest-dev make
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

build_line=$(readme_line 'cmake --preset default && cmake --build --preset default')
git clone -q . "$CI_SCRATCH/feladat36"
cd "$CI_SCRATCH/feladat36"
CXX=clang++ bash -c "$build_line"

comment=$(readelf -p .comment build/default/feladat36)
[[ $comment == *"clang version"* ]] ||
  fail "CXX=clang++ and the README's build: the program is not Clang's: $comment"
tests=(build/default/tests/*_tests)
[[ -x ${tests[0]} ]] || fail "the README's build made no tests"
made=$(find build/default/bench -type f -executable)
[[ -z $made ]] || fail "the README's build made the cost measurement's: $made"
