#!/usr/bin/env bash
# Wall times of the teacher's check, feladat36-judge, over repeated runs:
# on one program already built for Linux, on a class of 30 sources (the
# learners' programs of tests/learners that end, taken in turn), and on one
# .exe under Wine. A benchmark, not a test: it fails when the check cannot
# be run or fails main.cpp's builds, never on a time. hyperfine times the
# runs where it is installed (Debian's hyperfine); else each is timed
# alone, and the mean given. Builds the check by the default preset first,
# whose build folder keeps the check's Wine prefix; everything else it
# makes lands in a scratch folder that it removes.
#   bench/judge.sh [RUNS]   RUNS of each, 10 by default (the class: a
#                           third as many); a run before them checks the
#                           verdict and warms the caches
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "judge.sh: $*" >&2
  exit 1
}

{ cmake --preset default >/dev/null && cmake --build --preset judge >/dev/null; } ||
  fail "cannot build the check"
judge=$PWD/build/default/judge/feladat36-judge

# The README's one-line builds, as a teacher gets them from learners.
g++ -std=c++11 -O2 main.cpp -o "$scratch/feladat36"
i686-w64-mingw32-g++-posix -std=c++11 -O2 -static main.cpp \
  -o "$scratch/feladat36.exe" || fail "cannot build the .exe"
# A class: the corpus' programs, but for those that loop forever or print
# without end, which cost the check's time limit each and say little of
# its speed; those that wait for a key cost it too, as in a real class.
mkdir "$scratch/class"
learners=()
for source in tests/learners/*.cpp; do
  case ${source##*/} in
  loops-forever.cpp | prints-without-end.cpp) ;;
  *) learners+=("$source") ;;
  esac
done
for ((i = 0; i < 30; i++)); do
  source=${learners[i % ${#learners[@]}]}
  name=${source##*/}
  cp "$source" "$scratch/class/$(printf '%02d' "$i")-$name"
done

# Each case: its name, its runs, whether the check must pass it (a class
# with wrong programs in it fails), and the command.
cases=(
  "a built program on Linux|$runs|pass|$judge $scratch/feladat36"
  "a class of 30 sources|$(((runs + 2) / 3))|any|$judge $scratch/class"
  "one .exe under Wine|$runs|pass|$judge $scratch/feladat36.exe"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name count verdict command <<<"$entry"
  echo "== $name: $command"
  # A time of a check that did not judge is worth nothing.
  status=0
  $command >"$scratch/out" 2>&1 || status=$?
  if [[ $status != 0 && ($status != 1 || $verdict == pass) ]]; then
    cat "$scratch/out" >&2
    fail "$name: the check ended with status $status"
  fi
  ignore=()
  [[ $verdict == pass ]] || ignore=(--ignore-failure)
  if command -v hyperfine >/dev/null; then
    hyperfine --style basic "${ignore[@]}" --runs "$count" \
      --command-name "$name" "$command"
  else
    total=0
    for ((i = 0; i < count; i++)); do
      start=$(date +%s%N)
      $command >/dev/null 2>&1 || true
      total=$((total + $(date +%s%N) - start))
    done
    echo "  mean of $count runs: $((total / count / 1000000)) ms"
  fi
done
