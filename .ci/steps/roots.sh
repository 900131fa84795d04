#!/usr/bin/env bash
# The fresh Debian roots that the other steps start from, each made once
# here: a tarball of Debian 12 (bookworm) and one of Debian 13 (trixie),
# each with nothing but mmdebstrap's base system. They are made side by
# side, the steps that take them waiting for both.
# packages: mmdebstrap
# makes: bookworm trixie
# limit: 900
# labels: docs
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

makers=()
for suite in bookworm trixie; do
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
