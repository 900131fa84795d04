#!/usr/bin/env bash
# CI's own package lists are complete: in a fresh Debian 12 root with
# nothing but the base system, the driver installs what its steps name and
# runs them: the lint, GCC and tarball steps, which between them call git,
# the compilers, CMake and dpkg's tools.
# packages: mmdebstrap git
# limit: 1800
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

git clone -q . "$CI_SCRATCH/feladat36"
echo 'cd /root/feladat36 && CI=true bash .ci/run lint gcc tarball' \
  >"$CI_SCRATCH/run-steps.sh"
in_fresh_root bookworm "$CI_SCRATCH/feladat36" "$CI_SCRATCH/run-steps.sh"
