#!/usr/bin/env bash
# The README's build of main.cpp alone: its block as written, install line
# and all, as root and so without its sudo words, in a fresh Debian 12 root
# with nothing but main.cpp and the base system; and its g++ line here,
# whose program then passes the whole-program tests.
# packages: mmdebstrap g++ cmake make libgtest-dev dpkg-dev strace
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

build_line=$(readme_line 'g++ -std=c++11 -O2 main.cpp -o feladat36')
# The code block that holds that line, as a learner copies it.
block=$(awk -v line="$build_line" '
  /^```/ { if (found) exit; inside = !inside; text = ""; next }
  inside { text = text $0 "\n"; if ($0 == line) found = 1 }
  END { if (found) printf "%s", text }' README.md)
[[ -n $block ]] || fail "README.md: no code block holds: $build_line"

learner=$CI_SCRATCH/learner
mkdir "$learner"
cp main.cpp "$learner/"
{
  echo 'set -euxo pipefail'
  echo 'cd /root/learner'
  as_root <<<"$block"
  echo "./feladat36 | tail -n 1 | grep -x 'A gyoztes: [0-6]'"
} >"$CI_SCRATCH/block.sh"
in_fresh_root bookworm "$learner" "$CI_SCRATCH/block.sh"

# Here, with the same line, for the tests.
rm -f "$learner/feladat36"
echo "+ $build_line"
(cd "$learner" && bash -c "$build_line")
build_program_tests default "$learner/feladat36" "$CI_SCRATCH/tests"
run_program_tests "$CI_SCRATCH/tests" ||
  fail "the whole-program tests fail on the README's one-line build"
