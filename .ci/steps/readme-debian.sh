#!/usr/bin/env bash
# The README's Debian package steps, from the source tarball, in a fresh
# Debian 12 root where nothing but the base system is installed: the
# Build-Depends must be complete.
# packages: mmdebstrap
# needs: tarball
# limit: 1500
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

version=$(project_version)
tar xzf "$(artifact tarball)" -C "$CI_SCRATCH"
{
  echo 'set -euxo pipefail'
  echo "cd /root/feladat36-$version"
  readme_line 'apt-get build-dep -y .'
  readme_line 'dpkg-buildpackage -us -uc'
  readme_line 'apt-get install -y ../feladat36_*.deb'
  echo "feladat36 | tail -n 1 | grep -x 'A gyoztes: [0-6]'"
  readme_line 'apt-get remove -y feladat36' | grep -o 'apt-get remove -y feladat36'
  echo '! command -v feladat36'
} >"$CI_SCRATCH/readme-debian.sh"
in_fresh_root bookworm "$CI_SCRATCH/feladat36-$version" \
  "$CI_SCRATCH/readme-debian.sh"
