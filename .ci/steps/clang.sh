#!/usr/bin/env bash
# The tests built by Clang with libstdc++.
# packages: clang g++ make cmake libgtest-dev dpkg-dev
# limit: 900
set -euo pipefail
cmake --workflow --preset clang
