#!/usr/bin/env bash
# What a newcomer on Debian 13 runs, in a fresh trixie root that holds
# only what the README and CONTRIBUTING.md say to install: the README's
# install, build-and-run and test lines, then the Windows install lines and
# the Windows workflow, whose notices must cover what that toolchain links.
# packages: mmdebstrap git
# limit: 2400
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# The line of CONTRIBUTING.md's Windows section that holds TEXT. The
# section is read whole first: grep -m1 at the end of a pipe would stop sed
# halfway, and pipefail would take that for a failure.
windows_line() {
  local section
  section=$(sed -n '/^## Windows/,/^## /p' CONTRIBUTING.md)
  grep -m1 -F -- "$1" <<<"$section" ||
    fail "CONTRIBUTING.md's Windows section has no line with: $1"
}

git archive --prefix=feladat36/ HEAD | tar -x -C "$CI_SCRATCH"
{
  echo 'set -euxo pipefail'
  echo 'export DEBIAN_FRONTEND=noninteractive FELADAT36_WARNINGS_AS_ERRORS=ON'
  echo 'cd /root/feladat36'
  readme_line 'apt-get install -y g++'
  readme_line 'build/default/feladat36'
  readme_line 'cmake --workflow --preset default'
  windows_line 'dpkg --add-architecture i386'
  windows_line 'wine32:i386'
  windows_line '-source"'
  windows_line 'cmake --workflow --preset windows-i686'
} >"$CI_SCRATCH/newcomer.sh"
cat "$CI_SCRATCH/newcomer.sh"

in_fresh_root trixie "$CI_SCRATCH/feladat36" "$CI_SCRATCH/newcomer.sh"
