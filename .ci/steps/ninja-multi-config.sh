#!/usr/bin/env bash
# The tests built with a multi-config generator.
# packages: g++ ninja-build cmake libgtest-dev dpkg-dev
# limit: 900
set -euo pipefail
cmake --workflow --preset ninja-multi-config
