#!/usr/bin/env bash
# The tests built by Clang with libc++.
# packages: clang libc++-dev libc++abi-dev googletest make cmake dpkg-dev
# limit: 900
set -euo pipefail
cmake --workflow --preset clang-libcxx
