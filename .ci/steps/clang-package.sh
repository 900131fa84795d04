#!/usr/bin/env bash
# Debian's archive-wide rebuild with Clang: the package configures, builds
# and passes its tests with the compiler the environment names. nostrip,
# since bookworm's dwz cannot read the DWARF 5 that Clang writes.
# packages: build-dep clang binutils git
# limit: 1200
# labels: debian
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# dpkg-buildpackage writes beside the tree, so the tree is a clone in the
# scratch folder.
tree=$CI_SCRATCH/feladat36
log=$CI_SCRATCH/build.log
git clone -q . "$tree"
(cd "$tree" &&
  CC=clang CXX=clang++ DEB_BUILD_OPTIONS=nostrip dpkg-buildpackage -us -uc) \
  2>&1 | tee "$log"

grep -q '^100% tests passed' "$log" || fail "the package build ran no tests"
# The package build's configuration, None, has its rule for NDEBUG.
grep -q 'BuildTest\.NdebugIsSetExactlyInTheReleaseConfigurations .*Passed' \
  "$log" || fail "the NDEBUG case did not pass in the package build"

deb=$(artifact deb "$CI_SCRATCH")
dpkg-deb -x "$deb" "$CI_SCRATCH/root"
# Clang names itself in the program's .comment section; GCC's start files
# put GCC's name there in either build.
comment=$(readelf -p .comment "$CI_SCRATCH/root/usr/bin/feladat36")
[[ $comment == *"clang version"* ]] ||
  fail "the packaged program was not built by Clang: $comment"
