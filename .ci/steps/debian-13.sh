#!/usr/bin/env bash
# What a newcomer on Debian 13 runs, in a fresh trixie root that holds
# only what the README and CONTRIBUTING.md say to install: the README's
# install, build-and-run and test lines, then the Windows install lines and
# the Windows workflow, whose notices must cover what that toolchain links.
# It runs them as root, without their sudo words.
# runs: apt-get install -y g++
# runs: build/default/feladat36
# runs: cmake --workflow --preset default
# runs: dpkg --add-architecture i386
# runs: wine32:i386
# runs: -source"
# runs: cmake --workflow --preset windows-i686
# packages: mmdebstrap git
# limit: 2400
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

git archive --prefix=feladat36/ HEAD | tar -x -C "$CI_SCRATCH"
lines=(
  'export DEBIAN_FRONTEND=noninteractive FELADAT36_WARNINGS_AS_ERRORS=ON'
  'cd /root/feladat36'
  "$(readme_line 'apt-get install -y g++' | as_root)"
  "$(readme_line 'build/default/feladat36')"
  "$(readme_line 'cmake --workflow --preset default')"
  "$(contributing_line 'dpkg --add-architecture i386' Windows | as_root)"
  "$(contributing_line 'wine32:i386' Windows | as_root)"
  "$(contributing_line '-source"' Windows | as_root)"
  "$(contributing_line 'cmake --workflow --preset windows-i686' Windows)"
)
marked_script newcomer.sh "${lines[@]}" >"$CI_SCRATCH/newcomer.sh"
cat "$CI_SCRATCH/newcomer.sh"

# A passing run shows no error line of Wine's, which a newcomer would take
# for a failure; the check is shown to see one first.
no_wine_error() {
  ! grep -F 'XDG_RUNTIME_DIR is invalid' "$1" || fail "Wine printed an error in $1"
}
echo 'error: XDG_RUNTIME_DIR is invalid or not set in the environment.' >"$CI_SCRATCH/wine.log"
must_fail "the check of Wine's errors on one" "Wine printed an error" no_wine_error "$CI_SCRATCH/wine.log"
in_fresh_root trixie "$CI_SCRATCH/feladat36" "$CI_SCRATCH/newcomer.sh" 2>&1 |
  tee "$CI_SCRATCH/run.log"
ran_each "$0" "$CI_SCRATCH/run.log" newcomer.sh
no_wine_error "$CI_SCRATCH/run.log"
