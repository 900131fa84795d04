#!/usr/bin/env bash
# CONTRIBUTING.md's check of a learner's program, its Linux line as
# written, in a copy of the tree with the program where the line expects
# it: it passes the README's one-line build, and fails, naming the tie
# case, the same build of a main.cpp that gives a tie to the latest
# competitor, whatever the second it runs in.
# packages: g++ cmake make libgtest-dev dpkg-dev strace faketime
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

build_line=$(readme_line 'g++ -std=c++11 -O2 main.cpp -o feladat36')
check_line=$(contributing_line '-DFELADAT36_PROGRAM_UNDER_TEST="$PWD/feladat36"' \
  "Checking a learner's program")
tree=$CI_SCRATCH/tree
mkdir "$tree"
git ls-files -z | xargs -0 cp --parents -t "$tree"

# Builds the main.cpp given with the README's line, as a learner would, and
# leaves the program where the check's line takes it.
learner_build() {
  local learner=$CI_SCRATCH/learner
  rm -rf "$learner"
  mkdir "$learner"
  cp "$1" "$learner/main.cpp"
  echo "+ $build_line"
  (cd "$learner" && bash -c "$build_line")
  cp "$learner/feladat36" "$tree/feladat36"
}

learner_build main.cpp
echo "+ $check_line"
(cd "$tree" && bash -c "$check_line") ||
  fail "the check of a learner's program fails on the README's one-line build"

sed 's/pont > maxpont/pont >= maxpont/' main.cpp >"$CI_SCRATCH/tie-to-latest.cpp"
! cmp -s main.cpp "$CI_SCRATCH/tie-to-latest.cpp" ||
  fail "main.cpp has no \"pont > maxpont\" to turn into the tie to the latest"
learner_build "$CI_SCRATCH/tie-to-latest.cpp"
must_fail "the check of a build that gives a tie to the latest" \
  "FakedClockTest.ATieAtTheTopGoesToTheEarliest (Failed)" \
  bash -c 'cd "$1" && bash -c "$2"' check "$tree" "$check_line"
