#!/usr/bin/env bash
# The tests built for 32-bit Linux.
# packages: g++-multilib googletest make cmake dpkg-dev
# limit: 900
set -euo pipefail
cmake --workflow --preset linux-i686
