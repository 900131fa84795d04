#!/usr/bin/env bash
# The README's test command, with GCC, which CXX names, and the build
# shown to be GCC's, whatever the caller's environment held; the tests
# started with signals ignored; the check of the files a run opens, which
# must have run, and the reason it gives where strace is missing; and the
# README's way to read the manual page from the build folder.
# packages: readme man-db libxml2-utils binutils
# limit: 900
# labels: build
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

test_line=$(readme_line 'cmake --workflow --preset default')
echo "+ CXX=g++ $test_line"
CXX=g++ bash -c "$test_line"
for built in build/default/feladat36 build/default/tests/*_tests; do
  built_by_gcc "$built"
done

# How a test binary is started must not change what it finds.
echo "the tests started with SIGCHLD and SIGPIPE ignored"
for tests in build/default/tests/*_tests; do
  echo "  $tests"
  perl -e '$SIG{CHLD} = $SIG{PIPE} = "IGNORE"; exec @ARGV or die "exec: $!"' \
    "$tests"
done

# The check of the files a run opens needs strace; here it must have run,
# not been skipped.
opens_no_file_ran() {
  debian/tests/all-passed -n OpensNoFile "$1"
}
junit=$CI_SCRATCH/opens-no-file.xml
ctest --test-dir build/default -R '^OpensNoFile$' --no-tests=error \
  --output-on-failure --output-junit "$junit"
opens_no_file_ran "$junit"

# Where strace is missing, configure and the test run say why OpensNoFile
# is skipped, without -V; and the check above fails on such a run.
no_strace=$CI_SCRATCH/no-strace
reason='OpensNoFile will be skipped: strace is missing'
said=$(cmake --preset default -B "$no_strace" -DSTRACE_PROGRAM="$no_strace/strace" \
  -DFELADAT36_PROGRAM_UNDER_TEST="$PWD/build/default/feladat36" 2>&1)
[[ $said == *"-- $reason"* ]] || fail "configure does not say: $reason: $said"
said=$(ctest --test-dir "$no_strace" -R '^OpensNoFile$' --no-tests=error \
  --output-junit "$no_strace/junit.xml" 2>&1)
echo "$said"
[[ $said == *"$reason"* && $said == *"OpensNoFile ."*"***Skipped"* ]] ||
  fail "a run without strace does not say: $reason"
must_fail "the check that OpensNoFile ran, on a skipped run" \
  "OpensNoFile did not run: OpensNoFile skipped: strace is missing" \
  opens_no_file_ran "$no_strace/junit.xml"

version=$(project_version)
page=$(man -P cat build/default/feladat36.1 2>&1)
[[ $page == *"feladat36 $version"* ]] ||
  fail "man build/default/feladat36.1 does not show the page: $page"
