#!/usr/bin/env bash
# The tests built by Clang with libstdc++.
# packages: readme clang
# limit: 900
# labels: build
set -euo pipefail
cmake --workflow --preset clang
