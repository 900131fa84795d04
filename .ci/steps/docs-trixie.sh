#!/usr/bin/env bash
# The docs as a newcomer runs them on Debian 13, as root and so without
# their sudo words, in one fresh trixie root that holds nothing but the
# base system at the start: main.cpp built alone by the README's block,
# before anything else is installed; then, in the unpacked source tarball,
# the README's install, build-and-run and test block, whose tests that set
# the program's clock must have run, not been skipped; then
# CONTRIBUTING.md's Windows install lines and the Windows workflow, whose
# notices must cover what that toolchain links, and its lines for the .exe
# and the zip alone. Each block runs whole, and each that .ci/doc-blocks
# names for this step must be among them.
# packages: mmdebstrap python3-markdown-it
# needs: tarball trixie
# limit: 2400
# labels: docs
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

tree=$CI_SCRATCH/newcomer
mkdir -p "$tree/learner"
cp main.cpp "$tree/learner/"
cp "$(artifact tarball)" "$tree/"
{
  block_script setup <<'EOF'
export DEBIAN_FRONTEND=noninteractive FELADAT36_WARNINGS_AS_ERRORS=ON
cd /root/newcomer/learner
EOF
  doc_block README.md 'Build main.cpp alone' 1 | as_root | block_script learner
  block_script learner-ran <<<"./feladat36 | tail -n 1 | grep -x 'A gyoztes: [0-6]'"
  block_script source-setup <<<'cd /root/newcomer'
  doc_block README.md Source 1 | block_script source
  doc_block README.md 'Install, build and test' 1 | as_root | block_script build
  faked_clock_run | block_script faked-clock-run
  doc_block CONTRIBUTING.md Windows 1 | as_root | block_script windows
  doc_block CONTRIBUTING.md Windows 2 | as_root | block_script windows-alone
  # The Windows lines brought xmllint.
  faked_clock_ran | block_script faked-clock-ran
} >"$CI_SCRATCH/root.sh"
cat "$CI_SCRATCH/root.sh"
doc_blocks_ran docs-trixie

# The run's output goes through the check of Wine's errors: a run that
# shows one fails.
mkdir "$CI_SCRATCH/empty"
block_script wine-error.sh >"$CI_SCRATCH/wine-error.sh" \
  <<<"echo 'error: XDG_RUNTIME_DIR is invalid or not set in the environment.'"
must_fail "a run in a fresh root that shows Wine's error" "Wine printed an error" \
  in_fresh_root trixie "$CI_SCRATCH/empty" "$CI_SCRATCH/wine-error.sh"

in_fresh_root trixie "$tree" "$CI_SCRATCH/root.sh"
