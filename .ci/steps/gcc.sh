#!/usr/bin/env bash
# The README's test command, with GCC; the tests started with signals
# ignored; the check of the files a run opens, which must have run; and the
# README's way to read the manual page from the build folder.
# packages: g++ make cmake libgtest-dev strace man-db libxml2-utils
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

test_line=$(readme_line 'cmake --workflow --preset default')
echo "+ $test_line"
bash -c "$test_line"

# How a test binary is started must not change what it finds.
echo "the tests started with SIGCHLD and SIGPIPE ignored"
for tests in build/default/tests/*_tests; do
  echo "  $tests"
  perl -e '$SIG{CHLD} = $SIG{PIPE} = "IGNORE"; exec @ARGV or die "exec: $!"' \
    "$tests"
done

# The check of the files a run opens needs strace; here it must have run,
# not been skipped.
junit=$CI_SCRATCH/opens-no-file.xml
ctest --test-dir build/default -R '^OpensNoFile$' --no-tests=error \
  --output-on-failure --output-junit "$junit"
[[ $(xmllint --xpath 'count(//testcase[@name="OpensNoFile"][@status="run"])' "$junit") == 1 ]] ||
  fail "OpensNoFile did not run: $(xmllint --xpath 'normalize-space(//testcase[@name="OpensNoFile"]/system-out)' "$junit")"

version=$(project_version)
page=$(man -P cat build/default/feladat36.1 2>&1)
[[ $page == *"feladat36 $version"* ]] ||
  fail "man build/default/feladat36.1 does not show the page: $page"
