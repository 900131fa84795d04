#!/usr/bin/env bash
# The Debian package as the README makes it, its tests included, and its
# build log for the blhc step; the proof that every test ran, which the
# build and the autopkgtest make with debian/tests/all-passed, shown to
# fail each report it must; lintian at every level down to pedantic,
# shown to fail packages with a tag of each level; the stack protector; the
# program built as C++11; every file at the release time; the manual page's
# version, project()'s, also in a copy of the tree with another one; the
# hardened build's cost; and the README's clean, after which the tree is as
# cloned.
# packages: build-dep lintian devscripts valgrind git
# makes: deb
# limit: 1200
# labels: debian release
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

version=$(project_version)
# dpkg-buildpackage writes beside the tree: a clone of the step's own.
out=$CI_SCRATCH/deb
git clone -q . "$out/feladat36"
# Its output is the build log that the blhc step reads. The log begins, as
# a Debian builder's does, with the build's DEB_BUILD_OPTIONS: parallel=,
# the number of jobs that dpkg-buildpackage takes by default, tells blhc
# how far apart make may print a compile's two lines.
options=parallel=$(nproc)
{
  echo "DEB_BUILD_OPTIONS=$options"
  (cd "$out/feladat36" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage -us -uc) 2>&1
} | tee "$(artifact deb-log "$out")"
deb=$(artifact deb "$out")

# The proof, on CTest's reports of a project whose tests pass, skip
# themselves or fail, and on GoogleTest lists, as XML and as a test binary
# asked for its own, that name a case CTest lacks.
all_passed=debian/tests/all-passed
fixture=$CI_SCRATCH/ctest-fixture
mkdir "$fixture"
cat >"$fixture/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME Suite.Passes COMMAND ${CMAKE_COMMAND} -E true)
add_test(NAME Suite.Skips COMMAND ${CMAKE_COMMAND} -E echo "skipped: no tool")
set_tests_properties(Suite.Skips PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
add_test(NAME Suite.Fails COMMAND ${CMAKE_COMMAND} -E false)
EOF
# A list, and its cases but the first.
list() {
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<testsuites tests="2" name="AllTests">'
  echo '  <testsuite name="Suite" tests="2">'
  echo '    <testcase name="Passes" file="fixture.cpp" line="1" />'
  echo '    <testcase name="Unknown" file="fixture.cpp" line="2" />'
  echo '  </testsuite>'
  echo '</testsuites>'
}
list >"$fixture/list.xml"
list | grep -v Unknown >"$fixture/passes-list.xml"
list | grep -v '<testcase' >"$fixture/empty-list.xml"
# A test binary that writes the list where --gtest_output says.
lister=$fixture/lister_tests
printf '%s\n' '#!/bin/sh' 'for arg; do' \
  '  case $arg in --gtest_output=xml:*) cp "$0.xml" "${arg#*:}" ;; esac' \
  'done' >"$lister"
chmod +x "$lister"
cp "$fixture/list.xml" "$lister.xml"
cmake -S "$fixture" -B "$fixture/build" >/dev/null
# CTest's report, in NAME.xml, of the tests that PATTERN selects.
report() {
  ctest --test-dir "$fixture/build" -R "$1" --no-tests=ignore \
    --output-junit "$fixture/$2.xml" >/dev/null 2>&1 || true
  echo "$fixture/$2.xml"
}
passes=$(report '^Suite\.Passes$' passes)
skips=$(report '^Suite\.(Passes|Skips)$' skips)
"$all_passed" -n 'Suite.Pass*' "$passes" "$fixture/passes-list.xml"
"$all_passed" -s Suite.Skips "$skips"
must_fail "the proof on a test that skipped" \
  "Suite.Skips did not run: skipped: no tool" "$all_passed" "$skips"
must_fail "the proof on a test that failed" 'Suite.Fails did not pass: it is "fail"' \
  "$all_passed" "$(report '^Suite\.(Passes|Fails)$' fails)"
must_fail "the proof on a test named that is not there" \
  "Suite.Other: no test of that name" "$all_passed" -n Suite.Other "$passes"
must_fail "the proof on a test to be skipped that ran" \
  'Suite.Passes is to be skipped here, but is "run"' \
  "$all_passed" -s 'Suite.*' "$skips"
must_fail "the proof on a case that CTest lacks" \
  "Suite.Unknown: listed by $fixture/list.xml, but not among the tests" \
  "$all_passed" "$passes" "$fixture/list.xml"
must_fail "the proof on a test binary with a case that CTest lacks" \
  "Suite.Unknown: listed by $lister, but not among the tests" \
  "$all_passed" "$passes" "$lister"
must_fail "the proof on a list of no case" "empty-list.xml lists no case" \
  "$all_passed" "$passes" "$fixture/empty-list.xml"
must_fail "the proof on no test at all" "holds no test" \
  "$all_passed" "$(report '^None$' none)"

# Every tag lintian knows, down to pedantic, fails the package.
lint() {
  lintian -I -E --pedantic --fail-on error,warning,info,pedantic "$@"
}
lint "${deb%.deb}.changes"
# Packages it must reject: one with only an error tag (no copyright file),
# one with a warning tag (a folder writable by its group), one with only an
# info tag (no md5sums), and one with only a pedantic tag (a folder named
# like its parent).
fixture() {
  dpkg-deb -R "$deb" "$CI_SCRATCH/$1"
  (cd "$CI_SCRATCH/$1" && eval "$2")
  dpkg-deb --root-owner-group -b "$CI_SCRATCH/$1" "$CI_SCRATCH/$1.deb" >/dev/null
}
fixture lint-error 'copyright=usr/share/doc/feladat36/copyright &&
  rm "$copyright" && sed -i "\\| $copyright\$|d" DEBIAN/md5sums'
fixture lint-warning 'chmod 0775 usr/share/doc'
fixture lint-info 'rm DEBIAN/md5sums'
fixture lint-pedantic 'notes=usr/share/doc/feladat36/feladat36/notes &&
  mkdir "${notes%/*}" && echo notes >"$notes" && md5sum "$notes" >>DEBIAN/md5sums'
must_fail "lintian on a package with only an error tag" \
  "E: feladat36: no-copyright-file" lint "$CI_SCRATCH/lint-error.deb"
must_fail "lintian on a package with a warning tag" "non-standard-dir-perm" \
  lint "$CI_SCRATCH/lint-warning.deb"
must_fail "lintian on a package with only an info tag" \
  "no-md5sums-control-file" lint "$CI_SCRATCH/lint-info.deb"
must_fail "lintian on a package with only a pedantic tag" \
  "repeated-path-segment" lint "$CI_SCRATCH/lint-pedantic.deb"

# lintian checks PIE, RELRO and BIND_NOW; the stack protector is
# hardening-check's.
dpkg-deb -x "$deb" "$CI_SCRATCH/root"
hardening=(--nopie --norelro --nobindnow --nofortify --nocfprotection)
hardening-check "${hardening[@]}" "$CI_SCRATCH/root/usr/bin/feladat36"
# A program with a buffer on its stack, built with and without the
# protector: the same check passes the one and fails the other.
printf '%s\n' '#include <stdio.h>' 'int main(int argc, char **argv) {' \
  '  char name[64];' '  snprintf(name, sizeof name, "%s", argv[0]);' \
  '  return puts(name) < 0 || argc < 0;' '}' >"$CI_SCRATCH/buffer.c"
for protector in -fstack-protector-strong -fno-stack-protector; do
  gcc -O2 "$protector" "$CI_SCRATCH/buffer.c" -o "$CI_SCRATCH/buffer$protector"
done
hardening-check "${hardening[@]}" "$CI_SCRATCH/buffer-fstack-protector-strong"
must_fail "hardening-check on a program without the stack protector" \
  "Stack protected: no" \
  hardening-check "${hardening[@]}" "$CI_SCRATCH/buffer-fno-stack-protector"

# The program is compiled as C++11, its target's dialect, as each compile
# unit of its debug symbols says in the producer line that GCC records.
# The same reading of a C++14 compile is shown to fail.
producers() {
  objdump --dwarf=info --dwarf-depth=1 "$@" | grep DW_AT_producer
}
dpkg-deb -x "${deb%/*}/feladat36-dbgsym_${deb##*/feladat36_}" \
  "$CI_SCRATCH/dbgsym"
mapfile -d '' debug < <(find "$CI_SCRATCH/dbgsym" -name '*.debug' -print0)
cxx11_only "the Debian package's program" "$(producers "${debug[@]}")"
echo 'int main() {}' >"$CI_SCRATCH/empty.cpp"
g++ -g -std=c++14 -c "$CI_SCRATCH/empty.cpp" -o "$CI_SCRATCH/cxx14.o"
must_fail "the dialect's check on a C++14 compile" \
  "was not compiled as C++11: " \
  cxx11_only "a C++14 object" "$(producers "$CI_SCRATCH/cxx14.o")"

release_time=$(dpkg-parsechangelog -STimestamp)
deb_times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar tv --full-time |
  awk '{ print $4 " " $5 }' | sort -u)
[[ $deb_times == "$(date -u -d "@$release_time" '+%Y-%m-%d %H:%M:%S')" ]] ||
  fail "the Debian package's times are $deb_times, not the release time"

# The manual page's version, in its .TH line, is project()'s: in the
# package's page, and in the page that a copy of the tree configures after
# project() and the changelog are given another version, so that a page
# written with the version of today fails.
page_version() {
  zcat -f "$1" | sed -n 's/^\.TH FELADAT36 1 [^ ]* "feladat36 \([^"]*\)".*/\1/p'
}
expect_page_version() {
  local page=$1 expected=$2 got
  got=$(page_version "$page")
  [[ $got == "$expected" ]] ||
    fail "the manual page $page carries version ${got:-none}, not $expected"
  echo "$page: version $got"
}
expect_page_version "$CI_SCRATCH/root/usr/share/man/man1/feladat36.1.gz" "$version"
bumped=$CI_SCRATCH/bumped
other=$version.1
mkdir "$bumped"
git ls-files -z | xargs -0 cp --parents -t "$bumped"
sed -i "s/^project(feladat36 VERSION $version /project(feladat36 VERSION $other /" \
  "$bumped/CMakeLists.txt"
sed -i "1s/^feladat36 ($version)/feladat36 ($other)/" "$bumped/debian/changelog"
cmake -S "$bumped" -B "$bumped/build" -DBUILD_TESTING=OFF >/dev/null
expect_page_version "$bumped/build/feladat36.1" "$other"

# The hardened build stays within the cost bound.
bench/measure.sh "$out/feladat36/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"

mkdir "$CI_ARTIFACTS/deb"
find "$out" -maxdepth 1 -type f -exec cp -t "$CI_ARTIFACTS/deb" {} +

clean_line=$(readme_line 'dpkg-buildpackage -T clean')
(cd "$out/feladat36" && bash -c "$clean_line")
left=$(git -C "$out/feladat36" status --porcelain --ignored)
[[ -z $left ]] || fail "the README's clean left: $left"
