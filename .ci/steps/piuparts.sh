#!/usr/bin/env bash
# The Debian package that CI builds, through piuparts, in a root of its
# own unpacked from the roots step's fresh Debian 12 root: installed with
# its Depends, then removed and purged, after which the root must be as
# before, no file left or changed. No earlier release
# of the package is in the archive, so there is nothing to upgrade from
# yet: piuparts is told to leave its upgrade test out. A package whose
# purge leaves a file is shown to fail.
# packages: piuparts
# needs: deb bookworm
# limit: 900
# labels: debian
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

deb=$(artifact deb)
[[ -f $deb ]] || fail "no package at $deb"
# The root's sources are the suite's own, and its chroots stay in the
# step's scratch folder. The root has apt-utils, with which debconf leaves
# a folder of its own at any install; piuparts, used to roots without it,
# would take that for the package's. Its whole log, where dpkg's warnings
# on its purge of a removed package are its own, goes to a file; the step
# shows its verdicts, and from its first error on where it fails.
piuparts_in() {
  local log=$CI_SCRATCH/$1.log
  shift
  if ! piuparts --basetgz "$(artifact bookworm)" --distribution bookworm \
    --keep-sources-list --no-upgrade-test --tmpdir "$CI_SCRATCH" \
    --ignore=/var/cache/debconf/tmp.ci/ "$@" >"$log" 2>&1; then
    sed -n '/ERROR:/,$p' "$log"
    return 1
  fi
  grep 'PASS:' "$log"
}

# The fixture: the package, with a file made at install that nothing
# removes.
fixture=$CI_SCRATCH/leaves-a-file
dpkg-deb -R "$deb" "$fixture"
printf '%s\n' '#!/bin/sh' 'set -e' 'echo left >/etc/feladat36-left' \
  >"$fixture/DEBIAN/postinst"
chmod 0755 "$fixture/DEBIAN/postinst"
dpkg-deb --root-owner-group -b "$fixture" "$fixture.deb" >/dev/null
must_fail "piuparts on a package whose purge leaves a file" \
  "/etc/feladat36-left" piuparts_in leaves-a-file "$fixture.deb"

piuparts_in piuparts "$deb"
