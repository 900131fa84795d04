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
# CAP_DAC_READ_SEARCH.
mkdir "$CI_SCRATCH/apt-bin"
printf '%s\n' '#!/bin/sh' 'echo "apt-get ran"' >"$CI_SCRATCH/apt-bin/apt-get"
chmod +x "$CI_SCRATCH/apt-bin/apt-get"
echo "a user that is not root"
status=0
said=$(setpriv --reuid=nobody --regid=nogroup --clear-groups \
  --inh-caps=+dac_read_search --ambient-caps=+dac_read_search \
  env PATH="$CI_SCRATCH/apt-bin:$PATH" CI_STEPS_DIR="$steps" \
  bash .ci/run needs-missing 2>&1) || status=$?
[[ $status == 1 && $said == "CI: only root can install what these steps need \
(feladat36-no-such-package): run it as root, or with sudo: sudo bash .ci/run \
needs-missing" ]] || fail "a user that is not root: status $status, said: $said"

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
