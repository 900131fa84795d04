#!/usr/bin/env bash
# CI's runner, .ci/run and .ci/CMakeLists.txt, on steps of its own through
# CI_STEPS_DIR: steps that pass, fail, warn, overrun with a process of
# their own, are killed, need a maker's artifact, start side by side or
# need namespaces the machine refuses, and folders of steps whose headers
# it must refuse. Then the gates that the steps share from .ci/lib.sh:
# must_fail on gates that crash, cannot be run or fail for another reason,
# and installed() on dpkg's states.
# packages: procps
# limit: 300
# labels: ci
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# Writes the step FOLDER/NAME of the lines LINE..., header lines first.
write() {
  mkdir -p "$CI_SCRATCH/${1%/*}"
  printf '%s\n' '# shellcheck shell=bash' "${@:2}" >"$CI_SCRATCH/$1.sh"
}
steps=$CI_SCRATCH/steps
write steps/passes '# limit: 10' 'echo fine'
write steps/fails '# limit: 10' 'exit 1'
write steps/killed '# limit: 60' 'kill -KILL $$'
write steps/warns-compiler '# limit: 10' \
  'echo "main.cpp:3:7: warning: unused variable [-Wunused]"'
write steps/warns-cmake '# limit: 10' \
  'echo "CMake Warning at CMakeLists.txt:1 (message):"'
write steps/warns-deprecated '# limit: 10' \
  'echo "CMake Deprecation Warning at CMakeLists.txt:1 (cmake_minimum_required):"'
# A step past its limit, whose child has a child of its own.
write steps/overruns '# limit: 2' \
  "(sleep 60 & echo \$! >'$CI_SCRATCH/grandchild' && wait) &" 'sleep 60'
write steps/maker '# makes: thing' '# limit: 10' \
  'mkdir "$CI_ARTIFACTS/thing"' 'echo made >"$CI_ARTIFACTS/thing/file"'
write steps/taker '# needs: thing' '# limit: 10' \
  'grep -qx made "$CI_ARTIFACTS/thing/file"'
# A taker that passes where it runs: it fails only by not running.
write steps/broken-maker '# makes: part' '# limit: 10' 'exit 1'
write steps/broken-taker '# needs: part' '# limit: 10' 'true'
write steps/namespaced '# unshare: a namespace' '# limit: 10' 'true'
# A step whose maker needs a package that no machine has.
write steps/makes-missing '# packages: feladat36-no-such-package' \
  '# makes: parcel' '# limit: 10' 'true'
write steps/needs-missing '# needs: parcel' '# limit: 10' 'true'
# Two steps that each wait for the other to start: they pass only side by
# side.
write steps/side-a '# limit: 3' 'touch "$CI_ARTIFACTS/a"' \
  'until [[ -e $CI_ARTIFACTS/b ]]; do sleep 0.1; done'
write steps/side-b '# limit: 3' 'touch "$CI_ARTIFACTS/b"' \
  'until [[ -e $CI_ARTIFACTS/a ]]; do sleep 0.1; done'
# A step that waits until its line has been seen while it runs.
write steps/streams '# limit: 30' 'echo "a line while it runs"' \
  "until [[ -e '$CI_SCRATCH/seen' ]]; do sleep 0.1; done"
# Folders whose headers the runner must refuse.
write no-limit/step 'true'
write no-maker/step '# needs: nothing' '# limit: 10' 'true'
write circle/circle-a '# makes: a' '# needs: b' '# limit: 10' 'true'
write circle/circle-b '# makes: b' '# needs: a' '# limit: 10' 'true'

# The runner on the steps of FOLDER, with the words WORD...
run_in() {
  env CI_STEPS_DIR="$CI_SCRATCH/$1" bash .ci/run "${@:2}"
}
run() {
  run_in steps "$@"
}

said=$(run --list | tr '\n' ' ')
[[ $said == "broken-maker broken-taker fails killed maker makes-missing \
namespaced needs-missing overruns passes side-a side-b streams taker \
warns-cmake warns-compiler warns-deprecated " ]] || fail "--list printed: $said"
must_fail "an unknown step" "no step named bogus (see --list)" run passes bogus
must_fail "-j without a number" "-j takes a number of steps, not x" \
  run passes -j x

# must_fail keeps what a run said, unless it failed the wrong way: the
# warnings shown here would fail this step itself.
must_fail "a failing step" "fails (Failed)" run fails
must_fail "a killed step" "killed (Subprocess killed)" run killed
must_fail "a compiler's warning" "Error regular expression found in output" \
  run warns-compiler
must_fail "CMake's warning" "Error regular expression found in output" \
  run warns-cmake
must_fail "CMake's deprecation warning" \
  "Error regular expression found in output" run warns-deprecated

must_fail "a step past its limit" "overruns (Timeout)" run overruns
grandchild=$(<"$CI_SCRATCH/grandchild")
# Gone, or a zombie that no process reaps where the first process does not.
state=$(ps -o stat= -p "$grandchild" || true)
[[ -z $state || $state == Z* ]] ||
  fail "the child's child of a step past its limit still runs ($state)"

# Shows the log LOG of a run, and fails saying WORDS.
fail_showing() {
  cat "$1"
  fail "${@:2}"
}
log=$CI_SCRATCH/run.log

echo "a step and its maker"
run taker >"$log" || fail_showing "$log" "a step and its maker failed"
must_fail "a step whose maker failed" "broken-taker (Not Run)" run broken-taker
must_fail "a step whose maker failed, counted" "2 tests failed out of 2" \
  run broken-taker

echo "two steps side by side, -j after the names"
run side-a side-b -j 2 >"$log" ||
  fail_showing "$log" "two steps did not run side by side"
must_fail "two steps side by side, one at a time" "(Timeout)" \
  run side-a side-b -j 1

echo "a step's line while it runs"
run streams >"$log" 2>&1 &
runner=$!
number=""
until [[ -n $number ]] && grep -qx "$number: a line while it runs" "$log"; do
  kill -0 "$runner" 2>/dev/null ||
    fail_showing "$log" "a step's line was not shown, headed by its number," \
      "while it ran"
  sleep 0.1
  number=$(sed -n 's/^ *Start \([0-9]*\): streams$/\1/p' "$log")
done
touch "$CI_SCRATCH/seen"
wait "$runner" || fail_showing "$log" "the step that streams failed"
grep -Eq "Test +#$number: streams \.+ +Passed +[0-9.]+ sec" "$log" ||
  fail_showing "$log" "no verdict and time for the step that streams"

# A machine that refuses namespaces, as a plain chroot does.
mkdir "$CI_SCRATCH/chroot-bin"
printf '%s\n' '#!/bin/sh' 'echo "unshare: unshare failed: Operation not permitted" >&2' \
  'exit 1' >"$CI_SCRATCH/chroot-bin/unshare"
chmod +x "$CI_SCRATCH/chroot-bin/unshare"
run_refused() {
  PATH="$CI_SCRATCH/chroot-bin:$PATH" run "$@"
}
must_fail "a step that needs unshare where it is refused" \
  "CI: this machine cannot unshare" run_refused namespaced
must_fail "a step that needs unshare where it is refused, not run" \
  "namespaced (Not Run)" run_refused namespaced

# A user that is not root, where the maker of what a step needs names a
# package the machine lacks: one line, before apt, which would say that it
# ran. The user reads the tree and this scratch folder, root's alone, by
# CAP_DAC_READ_SEARCH, and writes in a TMPDIR and home of its own.
mkdir "$CI_SCRATCH/apt-bin"
printf '%s\n' '#!/bin/sh' 'echo "apt-get ran"' >"$CI_SCRATCH/apt-bin/apt-get"
chmod +x "$CI_SCRATCH/apt-bin/apt-get"
echo "a user that is not root"
mkdir "$CI_SCRATCH/nobody-tmp"
chown nobody: "$CI_SCRATCH/nobody-tmp"
status=0
said=$(setpriv --reuid=nobody --regid=nogroup --clear-groups \
  --inh-caps=+dac_read_search --ambient-caps=+dac_read_search \
  env PATH="$CI_SCRATCH/apt-bin:$PATH" CI_STEPS_DIR="$steps" \
  TMPDIR="$CI_SCRATCH/nobody-tmp" HOME="$CI_SCRATCH/nobody-tmp" bash .ci/run needs-missing 2>&1) || status=$?
[[ $status == 1 && $said == "CI: only root can install what these steps need \
(feladat36-no-such-package): run it as root, or with sudo: sudo bash .ci/run \
needs-missing" ]] || fail "a user that is not root: status $status, said: $said"
# The same user, where nothing is missing: the run needs no root, and runs.
setpriv --reuid=nobody --regid=nogroup --clear-groups \
  --inh-caps=+dac_read_search --ambient-caps=+dac_read_search \
  env PATH="$CI_SCRATCH/apt-bin:$PATH" CI_STEPS_DIR="$steps" \
  TMPDIR="$CI_SCRATCH/nobody-tmp" HOME="$CI_SCRATCH/nobody-tmp" \
  bash .ci/run passes >"$log" 2>&1 ||
  fail_showing "$log" "a user that is not root could not run a step with nothing to install"
! grep -q 'apt-get ran' "$log" || fail_showing "$log" "a run with nothing to install ran apt-get"

# One tree per run, as root in a checkout of another user's (sudo's case)
# with an edit not committed: the step, which fails where it sees the edit,
# passes, and writes only into the run's own clone; the checkout is left as
# it was, every file still the user's, its index too.
caller=$CI_SCRATCH/caller
git clone -q . "$caller"
echo "an edit not committed" >>"$caller/README.md"
chown -R nobody: "$caller"
write tree/writes-tree '# limit: 10' \
  'if grep -q "an edit not committed" README.md; then echo "the step sees the edit"; exit 1; fi' \
  'mkdir -p build/default && touch build/default/made made'
echo "a run in a checkout of another user's, with an edit not committed"
CI_STEPS_DIR=$CI_SCRATCH/tree bash "$caller/.ci/run" writes-tree >"$log" 2>&1 ||
  fail_showing "$log" "a step saw the edit that is not committed, or failed"
grep -qx "CI: this tree has changes that are not committed: CI tests its commit \
$(git rev-parse --short=12 HEAD) alone, without them" "$log" ||
  fail_showing "$log" "the run did not say that it left the edit out"
left=$(find "$caller" ! -user nobody)
[[ -z $left ]] || fail "a run as root left files of root's in the checkout: $left"
left=$(git -c safe.directory="$caller" -C "$caller" status --porcelain --ignored)
[[ $left == " M README.md" ]] || fail "a run changed the checkout: $left"

# A plain ctest on .ci/ is CI: the steps get CI's settings and none of the
# caller's that would change a build, and run by their labels.
write plain/probe '# limit: 10' '# labels: probe' \
  '[[ ${FELADAT36_WARNINGS_AS_ERRORS:-} == ON ]] || { echo "warnings are not errors"; exit 1; }' \
  'for variable in CC CXX CXXFLAGS DEB_BUILD_OPTIONS CTEST_PARALLEL_LEVEL; do' \
  '  [[ -z ${!variable+set} ]] || { echo "the caller'"'"'s $variable reached the step"; exit 1; }' \
  'done'
write plain/other '# limit: 10' '# labels: other' 'exit 1'
echo "a plain ctest on .ci/, by a label, with the caller's CXX and flags"
cmake -S .ci -B "$CI_SCRATCH/plain-build" -DCI_STEPS_DIR="$CI_SCRATCH/plain" >/dev/null
CC=clang CXX=clang++ CXXFLAGS=-O0 DEB_BUILD_OPTIONS=nocheck CTEST_PARALLEL_LEVEL=1 \
  ctest --test-dir "$CI_SCRATCH/plain-build" -L '^probe$' --no-tests=error \
  --output-on-failure >"$log" || fail_showing "$log" "the plain ctest failed"
grep -q "100% tests passed, 0 tests failed out of 1" "$log" ||
  fail_showing "$log" "the plain ctest ran other steps than the label's"

# The caller's job count wins over .ci/run's default: one at a time, two
# steps that must run side by side overrun.
run_one_at_a_time() {
  CTEST_PARALLEL_LEVEL=1 run "$@"
}
must_fail "two steps side by side, the caller's CTEST_PARALLEL_LEVEL one" \
  "(Timeout)" run_one_at_a_time side-a side-b

# --packages: the packages of the steps named and of their makers, the
# derived words expanded, one a line; it installs nothing (apt-get, dpkg
# and the MinGW-w64 compiler, which names GCC's source, are stubs here).
stubs=$CI_SCRATCH/stub-bin
calls=$CI_SCRATCH/calls
mkdir "$stubs"
stub() {
  printf '%s\n' '#!/bin/bash' "$2" >"$stubs/$1"
  chmod +x "$stubs/$1"
}
stub apt-get "echo \"apt-get \$*\" >>'$calls'"
stub i686-w64-mingw32-gcc-posix 'echo 99-posix'
write packages/parts '# makes: parts' '# packages: part-maker readme' '# limit: 10' 'true'
write packages/taker '# needs: parts' '# packages: part-taker build-dep gcc-source' \
  '# limit: 10' 'true'
write packages/aside '# packages: aside-only' '# limit: 10' 'true'
echo "--packages"
listed=$(PATH=$stubs:$PATH CI_STEPS_DIR=$CI_SCRATCH/packages bash .ci/run \
  --packages taker) || fail "--packages failed: $listed"
echo "$listed"
[[ ! -e $calls ]] || fail "--packages called apt-get: $(<"$calls")"
[[ $listed == "$(LC_ALL=C sort <<<"$listed")" ]] || fail "--packages did not sort"
readme=$(readme_line 'sudo apt-get update && sudo apt-get install -y ')
read -ra expected <<<"${readme##*install -y }"
((${#expected[@]} > 2)) || fail "the README's install line names no packages"
expected+=(cmake python3 part-maker part-taker gcc-99-source build-essential
  debhelper-compat libgtest-dev)
for package in "${expected[@]}"; do
  grep -qxF -- "$package" <<<"$listed" || fail "--packages did not list $package"
done
for word in aside-only readme build-dep gcc-source ''; do
  ! grep -qxF -- "$word" <<<"$listed" || fail "--packages listed \"$word\""
done

# A 32-bit package on a machine without the i386 architecture, which dpkg
# and apt-get, stubs, stand for: the architecture is added before apt-get
# installs.
stub dpkg "echo \"dpkg \$*\" >>'$calls'"
stub dpkg-query '[[ $* == *wine32:i386* ]] || echo "install ok installed"'
write i386/wine '# packages: wine32:i386' '# limit: 10' 'true'
echo "a 32-bit package where i386 is missing"
PATH=$stubs:$PATH CI_STEPS_DIR=$CI_SCRATCH/i386 bash .ci/run wine >"$log" 2>&1 ||
  fail_showing "$log" "the run of a step that needs a 32-bit package failed"
# The number of the first line of the calls that matches PATTERN, or 0.
call_number() {
  grep -n "$1" "$calls" | sed -n '1s/:.*//p' | grep . || echo 0
}
added=$(call_number '^dpkg --add-architecture i386$')
installed=$(call_number '^apt-get .* install .*wine32:i386')
((added > 0 && installed > added)) ||
  fail "dpkg --add-architecture i386 did not come before apt-get's install:" \
    "$(<"$calls")"

# build-dep's packages from a debian/control unlike ours: versions, build
# profiles either way, alternatives, an architecture qualifier, and the
# other Build-Depends fields, and lists of architectures either way.
mkdir -p "$CI_SCRATCH/control/debian"
host=$(dpkg --print-architecture)
cat >"$CI_SCRATCH/control/debian/control" <<EOF
Source: other
Build-Depends: plain (>= 1), tested <!nocheck>, untested <nocheck>,
 first | second, native:native, both <!nocheck> <!nodoc>, 
Build-Depends-Indep: indep <!nodoc !nocheck>, docs <nodoc !nocheck>
Build-Depends-Arch: here [$host], elsewhere [other-arch], not-here [!$host],
 not-elsewhere [!other-arch]

Package: other
Architecture: any
EOF
echo "build-dep's packages of another debian/control"
said=$(cd "$CI_SCRATCH/control" && build_depends | tr '\n' ' ')
[[ $said == "build-essential plain tested first native:native both here \
not-elsewhere indep " ]] ||
  fail "build-dep's packages of another debian/control: $said"

must_fail "a step without a limit" "step step has no limit line" \
  run_in no-limit step
must_fail "a step that needs what no step makes" \
  "step step needs nothing, which no step makes" run_in no-maker step
must_fail "steps that need each other" "a cycle exists" run_in circle circle-a

must_fail "must_fail on a gate that crashes" "crashed (status 139)" \
  must_fail "a crash" "the words" bash -c 'echo the words; kill -SEGV $$'
must_fail "must_fail on a gate not found" "could not be run (status 127)" \
  must_fail "a typo" "the words" bash -c 'echo the words; no-such-gate'
must_fail "must_fail on a gate that fails for another reason" \
  "failed without saying \"the words\"" \
  must_fail "another reason" "the words" bash -c 'echo other words; exit 1'

echo "dpkg's states"
for status in 'install ok installed' 'hold ok installed'; do
  installed "$status" || fail "\"$status\" taken for not installed"
done
for status in 'install ok half-installed' 'deinstall ok config-files' \
  'install ok unpacked' 'install reinstreq half-installed' ''; do
  ! installed "$status" || fail "\"$status\" taken for installed"
done
