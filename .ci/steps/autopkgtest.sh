#!/usr/bin/env bash
# The installed package tested the Debian way, from the source tarball, on
# autopkgtest's own unshare server, whose testbed is the roots step's fresh
# Debian 12 root and has none of the test's Depends: autopkgtest must
# install them from debian/tests/control, so a Depends that misses one
# fails here. The test's proof that every whole-program test passed, and
# the check that the root lacks the Depends, are each shown to fail where
# they must. Where the machine cannot run the server, the step says why.
# packages: autopkgtest python3-debian cmake libxml2-utils uidmap
# needs: deb tarball bookworm
# limit: 1500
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

# The proof, on CTest's reports of a project with a test that passes and one
# that skips itself, and on a GoogleTest list that names a case CTest lacks.
all_passed=$source_tree/debian/tests/all-passed
fixture=$CI_SCRATCH/ctest-fixture
mkdir "$fixture"
cat >"$fixture/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME Suite.Passes COMMAND ${CMAKE_COMMAND} -E true)
add_test(NAME Suite.Skips COMMAND ${CMAKE_COMMAND} -E echo "skipped: no tool")
set_tests_properties(Suite.Skips PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
EOF
cat >"$fixture/list.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="2" name="AllTests">
  <testsuite name="Suite" tests="2">
    <testcase name="Passes" file="fixture.cpp" line="1" />
    <testcase name="Unknown" file="fixture.cpp" line="2" />
  </testsuite>
</testsuites>
EOF
cmake -S "$fixture" -B "$fixture/build" >/dev/null
# CTest's report, in NAME.xml, of the tests that PATTERN selects.
report() {
  ctest --test-dir "$fixture/build" -R "$1" --no-tests=ignore \
    --output-junit "$fixture/$2.xml" >/dev/null
  echo "$fixture/$2.xml"
}
grep -v Unknown "$fixture/list.xml" >"$fixture/passes-list.xml"
"$all_passed" "$(report '^Suite\.Passes$' passes)" "$fixture/passes-list.xml"
must_fail "the proof on a test that skipped" "Suite.Skips: did not pass" \
  "$all_passed" "$(report '^Suite\.' skips)"
must_fail "the proof on a case that CTest lacks" \
  "Suite.Unknown: listed by $fixture/list.xml, but not among the tests" \
  "$all_passed" "$(report '^Suite\.Passes$' passes)" "$fixture/list.xml"
must_fail "the proof on no test at all" "holds no test" \
  "$all_passed" "$(report '^None$' none)"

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
# CI gives root where it has none, as .ci/run adds the i386 architecture.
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
