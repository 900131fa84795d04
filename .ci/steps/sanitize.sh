#!/usr/bin/env bash
# The tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# packages: g++ make cmake libgtest-dev dpkg-dev
# limit: 900
set -euo pipefail
cmake --workflow --preset sanitize
