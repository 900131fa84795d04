#!/usr/bin/env bash
# reprotest builds each release artifact twice, the second time with every
# variation it has here, and shows diffoscope's report when they differ:
# the source tarball from a clone, and the Debian package and the Windows
# .exe and zip from the unpacked tarball, which must give the very bytes
# that the other steps made. It is shown to fail a build whose output
# depends on a variation, the umask.
# packages: reprotest diffoscope-minimal disorderfs faketime locales-all git build-dep g++-mingw-w64-i686-posix strip-nondeterminism python3-debian gcc-source
# needs: tarball deb zip
# limit: 3000
# labels: debian windows release
# unshare: the build's own host and domain names, in a UTS namespace
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

version=$(project_version)

# Left out: user_group, which needs a second user account and sudo. The
# tests run in their own steps: under the faked clock, libfaketime holds a
# file open that a closed-output case would take for its standard output.
build_twice() {
  local store=$1
  shift
  echo "reprotest varies all it can but user_group, which needs a second" \
    "user account and sudo"
  reprotest --verbosity 1 --vary=-user_group --store-dir="$store" "$@"
}

git clone -q . "$CI_SCRATCH/source"
build_twice "$CI_SCRATCH/rt-tarball" -s "$CI_SCRATCH/source" \
  "cmake --preset default -DBUILD_TESTING=OFF && cmake --build build/default --target dist" \
  "$(artifact tarball build/default)"
cmp "$(artifact tarball "$CI_SCRATCH/rt-tarball/control/source-root/build/default")" \
  "$(artifact tarball)" ||
  fail "reprotest's tarball is not the tarball step's"

tar xzf "$(artifact tarball)" -C "$CI_SCRATCH"
unpacked=$CI_SCRATCH/feladat36-$version
DEB_BUILD_OPTIONS=nocheck build_twice "$CI_SCRATCH/rt-deb" "$unpacked"
cmp "$(artifact deb "$CI_SCRATCH/rt-deb/control")" "$(artifact deb)" ||
  fail "the Debian package from the unpacked tarball is not the clone's"

gcc_source
build_twice "$CI_SCRATCH/rt-windows" -s "$unpacked" \
  "cmake --preset windows-i686 -DBUILD_TESTING=OFF && cmake --build --preset windows-i686 && cpack --preset windows-i686" \
  "build/windows-i686/feladat36.exe $(artifact zip build/windows-i686)"
cmp "$(artifact zip "$CI_SCRATCH/rt-windows/control/source-root/build/windows-i686")" \
  "$(artifact zip)" ||
  fail "the zip from the unpacked tarball is not the Windows step's"

# The gate, on a build that the umask alone changes: it must see the
# difference, so the variations are on.
must_fail "reprotest on a build that writes the umask" \
  "experiment-1/source-root/umask.txt" \
  build_twice "$CI_SCRATCH/rt-umask" -s "$CI_SCRATCH/source" \
  "umask >umask.txt" umask.txt
