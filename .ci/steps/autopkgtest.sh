#!/usr/bin/env bash
# The installed package tested the Debian way, from the source tarball, in
# a fresh Debian root of the step's own that has none of the test's
# Depends: autopkgtest must install them from debian/tests/control, so a
# Depends that misses one fails here. The test's proof that every
# whole-program test passed, and the check that the root lacks the Depends,
# are each shown to fail where they must.
# packages: autopkgtest mmdebstrap python3-debian cmake libxml2-utils
# needs: deb tarball
# limit: 1500
# unshare: the testbed's mounts, in a mount namespace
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

# apt-utils is autopkgtest's own: it makes an archive of the package.
root=$CI_SCRATCH/testbed
mmdebstrap --variant=apt --skip=cleanup/apt/lists --include=apt-utils \
  bookworm "$root"
# autopkgtest installs the Depends with the root's apt, from the network.
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Fails if the root ROOT has any of the PACKAGES installed.
lacks() {
  local root=$1 package
  shift
  for package in "$@"; do
    if installed "$(chroot "$root" dpkg-query -W -f='${Status}' "$package" 2>/dev/null)"; then
      fail "the fresh root already has $package, which the tests depend on"
    fi
  done
}
lacks "$root" "${depends[@]}"
echo "the fresh root has none of: ${depends[*]}"
must_fail "the check of the root on a package it has" "already has dpkg" \
  lacks "$root" dpkg

# autopkgtest and its chroot server run the testbed's commands with their
# own environment, whose TMPDIR names a folder of the host: the testbed gets
# a folder of that name of its own.
install -d -m 1777 "$root${TMPDIR:-/tmp}"

# The root's /proc and /dev/pts are mounted in a mount namespace of the
# step's own, so they go when it ends.
in_testbed() {
  set -euo pipefail
  local root=$1
  shift
  mount -t proc proc "$root/proc"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  autopkgtest "$@" -- chroot "$root"
}
export -f in_testbed
results=$CI_SCRATCH/results
status=0
unshare --mount --propagation private bash -c 'in_testbed "$@"' in_testbed \
  "$root" --output-dir "$results" "$deb" "$source_tree" || status=$?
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
