#!/usr/bin/env bash
# CI's check that a script ran each line its step promised (ran_each in
# .ci/lib.sh): it passes a script that ran them all, and fails one that
# stopped early, one that left a promised line out and one that ran a line
# promised twice once.
# limit: 60
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

step=$CI_SCRATCH/step.sh
printf '%s\n' '# runs: echo first' '# runs: echo second' '# runs: echo first' \
  >"$step"
# Runs the lines LINE... as the script lines.sh, and checks its run.
run() {
  marked_script lines.sh "$@" >"$CI_SCRATCH/lines.sh"
  bash "$CI_SCRATCH/lines.sh" >"$CI_SCRATCH/log" 2>&1
  ran_each "$step" "$CI_SCRATCH/log" lines.sh
}

echo "a script that ran each line"
run 'echo first' 'echo second' 'echo first'
must_fail "a script that stopped early" "lines.sh stopped before its end" \
  run 'echo first' 'echo second' 'exit 0' 'echo first'
must_fail "a script that left a line out" \
  'no line that holds "echo second" ran' run 'echo first' 'echo first'
must_fail "a script that ran a line promised twice once" \
  'no line that holds "echo first" ran' run 'echo first' 'echo second'
