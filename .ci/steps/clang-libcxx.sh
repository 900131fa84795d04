#!/usr/bin/env bash
# The tests built by Clang with libc++.
# packages: readme clang libc++-dev libc++abi-dev googletest
# limit: 900
# labels: build
set -euo pipefail
cmake --workflow --preset clang-libcxx
