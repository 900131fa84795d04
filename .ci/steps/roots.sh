#!/usr/bin/env bash
# The fresh Debian roots that the other steps start from, each made once
# here: a tarball of Debian 12 (bookworm) and one of Debian 13 (trixie),
# each with nothing but mmdebstrap's base system, and each of the release
# its name says, by its own /etc/os-release. They are made side by side,
# the steps that take them waiting for both. The release check is shown
# to reject a root of the other release.
# packages: mmdebstrap
# makes: bookworm trixie
# limit: 900
# labels: docs
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

suites=(bookworm trixie)
makers=()
for suite in "${suites[@]}"; do
  mkdir "$CI_ARTIFACTS/$suite"
  mmdebstrap "$suite" "$(artifact "$suite")" &
  makers+=("$!")
done
# Each waited for, so that none outlives the step when another failed.
failed=0
for maker in "${makers[@]}"; do
  wait "$maker" || failed=1
done
((failed == 0)) || fail "mmdebstrap could not make every root (its lines above)"

# Fails unless the root in the tarball TARBALL is of the release SUITE, by
# the VERSION_CODENAME of its /etc/os-release, which is a link into /usr
# in a merged-/usr root: both are unpacked, and the link followed.
root_release() {
  local suite=$1 tarball=$2 release=$CI_SCRATCH/release codename
  rm -rf "$release"
  mkdir "$release"
  tar -xzf "$tarball" -C "$release" './etc/os-release' './usr/lib/os-release' 2>/dev/null || true
  [[ -f $release/etc/os-release ]] || fail "${tarball##*/} holds no /etc/os-release"
  codename=$(sed -n 's/^VERSION_CODENAME=//p' "$release/etc/os-release" | tr -d '"')
  [[ $codename == "$suite" ]] ||
    fail "${tarball##*/} is a root of ${codename:-no release}, not of $suite"
  echo "${tarball##*/}: a root of $suite"
}
for suite in "${suites[@]}"; do
  root_release "$suite" "$(artifact "$suite")"
done
must_fail "the release check on the bookworm root taken for trixie" \
  "bookworm.tar.gz is a root of bookworm, not of trixie" \
  root_release trixie "$(artifact bookworm)"
