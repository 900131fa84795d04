#!/usr/bin/env bash
# The tests built with a multi-config generator, by GCC, which CXX names,
# and the build shown to be GCC's.
# packages: readme ninja-build binutils
# limit: 900
# labels: build
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

CXX=g++ cmake --workflow --preset ninja-multi-config
built_by_gcc build/ninja-multi-config/Release/feladat36
