#!/usr/bin/env bash
# CI's own package lists are complete: in a fresh Debian 12 root with
# nothing but the base system, the driver installs what its steps name and
# runs them: the lint, GCC and tarball steps, which between them call git,
# the compilers, CMake and dpkg's tools.
# packages: mmdebstrap git
# limit: 1800
set -euo pipefail

git clone -q . "$CI_SCRATCH/feladat36"
TMPDIR=$CI_SCRATCH mmdebstrap \
  --customize-hook="copy-in $CI_SCRATCH/feladat36 /root" \
  --customize-hook='chroot "$1" env CI=true bash /root/feladat36/.ci/run lint gcc tarball </dev/null' \
  bookworm /dev/null
