#!/usr/bin/env bash
# The tests built for 32-bit Linux.
# packages: readme g++-multilib googletest
# limit: 900
# labels: build
set -euo pipefail
cmake --workflow --preset linux-i686
