#!/usr/bin/env bash
# The fresh Debian roots that the other steps start from, each made once
# here: a tarball of Debian 12 (bookworm) and one of Debian 13 (trixie),
# each with nothing but mmdebstrap's base system.
# packages: mmdebstrap
# makes: bookworm trixie
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

for suite in bookworm trixie; do
  mkdir "$CI_ARTIFACTS/$suite"
  mmdebstrap "$suite" "$(artifact "$suite")"
done
