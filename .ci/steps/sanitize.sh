#!/usr/bin/env bash
# The tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# packages: readme
# limit: 900
# labels: build
set -euo pipefail
cmake --workflow --preset sanitize
