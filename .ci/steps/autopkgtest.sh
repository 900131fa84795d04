#!/usr/bin/env bash
# The installed package tested the Debian way, from the source tarball, on
# autopkgtest's own unshare server, whose testbed is the roots step's fresh
# Debian 12 root and has none of the test's Depends: autopkgtest must
# install them from debian/tests/control, so a Depends that misses one
# fails here. The check that the root lacks the Depends is shown to fail
# where it must (the package step shows it for the test's proof that every
# whole-program test passed). Where the machine cannot run the server, the
# step says why.
# packages: autopkgtest python3-debian uidmap
# needs: deb tarball bookworm
# limit: 1500
# labels: debian
# unshare: the testbed, in user and mount namespaces of its own
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

tarball=$(artifact tarball)
deb=$(artifact deb)
[[ -f $tarball ]] || fail "no source tarball at $tarball"
[[ -f $deb ]] || fail "no package at $deb"
tar -xzf "$tarball" -C "$CI_SCRATCH"
source_tree=$CI_SCRATCH/feladat36-$(project_version)
[[ -f $source_tree/debian/tests/control ]] ||
  fail "the tarball holds no debian/tests/control"

# The packages that the tests ask for by name; "@" is the package itself.
# Debian's python3 has python3-debian.
names=$(/usr/bin/python3 - "$source_tree/debian/tests/control" <<'EOF'
import sys
from debian.deb822 import Deb822, PkgRelation

with open(sys.argv[1], encoding="utf-8") as control:
    for test in Deb822.iter_paragraphs(control):
        named = [relation for relation in test.get("Depends", "").split(",")
                 if not relation.strip().startswith("@")]
        for group in PkgRelation.parse_relations(",".join(named)):
            for alternative in group:
                print(alternative["name"])
EOF
)
mapfile -t depends <<<"$names"
[[ -n $names ]] || fail "debian/tests/control names no package"

# The testbed's packages, from the dpkg status in the root's tarball.
base=$(artifact bookworm)
mkdir "$CI_SCRATCH/base"
tar -xf "$base" -C "$CI_SCRATCH/base" ./var/lib/dpkg/status
# Fails if the dpkg database ADMINDIR has any of the PACKAGES installed.
lacks() {
  local admindir=$1 package
  shift
  for package in "$@"; do
    if installed "$(dpkg-query --admindir="$admindir" -W -f='${Status}' "$package" 2>/dev/null)"; then
      fail "the fresh root already has $package, which the tests depend on"
    fi
  done
}
lacks "$CI_SCRATCH/base/var/lib/dpkg" "${depends[@]}"
echo "the fresh root has none of: ${depends[*]}"
must_fail "the check of the root on a package it has" "already has dpkg" \
  lacks "$CI_SCRATCH/base/var/lib/dpkg" dpkg

# The server maps the testbed's users to subordinate ids of root's, which
# this step gives root where it has none, as CONTRIBUTING.md says.
if ! getsubids root >/dev/null 2>&1 || ! getsubids -g root >/dev/null 2>&1; then
  usermod --add-subuids 100000-165535 --add-subgids 100000-165535 root
fi
command -v autopkgtest-virt-unshare >/dev/null ||
  fail "this autopkgtest has no unshare server, autopkgtest-virt-unshare"
refused=$(unshare --map-auto --map-root-user --user --mount true 2>&1) ||
  fail "this machine refuses the unshare server's namespaces: ${refused//$'\n'/; }"

# The root holds no package lists: --apt-upgrade fetches them first.
results=$CI_SCRATCH/results
status=0
autopkgtest --apt-upgrade --output-dir "$results" "$deb" "$source_tree" -- \
  unshare --tarball "$base" || status=$?
summary=$(cat "$results/summary" 2>/dev/null || true)
# What the test said on stderr, which autopkgtest keeps in its own file, and
# the end of autopkgtest's log, which says what broke when the testbed did.
if ((status != 0)); then
  cat "$results"/*-stderr 2>/dev/null || true
  echo "the end of autopkgtest's log:"
  tail -n 25 "$results/log" 2>/dev/null || true
fi
((status == 0)) || fail "autopkgtest ended with status $status: $summary"
grep -qx 'installed-program *PASS' <<<"$summary" ||
  fail "autopkgtest did not pass installed-program: $summary"
