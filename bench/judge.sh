#!/usr/bin/env bash
# Wall times of the teacher's check, feladat36-judge, over repeated runs:
# on one program already built for Linux, on a class of 30 sources (the
# learners' programs of tests/learners that end, taken in turn), and on one
# .exe under Wine. A benchmark, not a test: it fails only when the check
# cannot be run, never on a time. hyperfine times the runs where it is
# installed (Debian's hyperfine); else each is timed alone, and the mean
# given. Builds the check by the default preset first; everything it makes
# besides lands in a scratch folder that it removes.
#   bench/judge.sh [RUNS]   RUNS of each, 5 by default (the class: 2)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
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
# A class: the corpus' programs, but for those that hang or print without
# end, which cost the check's time limit each and say nothing of its speed.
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

# Wine keeps its prefix and server here, not in the caller's home.
export WINEPREFIX=$scratch/wine-prefix WINEDEBUG=-all
wine wineboot -i >/dev/null 2>&1 || fail "wine cannot make its prefix"

cases=(
  "a built program on Linux|$runs|$judge $scratch/feladat36"
  "a class of 30 sources|$(((runs + 1) / 2))|$judge $scratch/class"
  "one .exe under Wine|$runs|$judge $scratch/feladat36.exe"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name count command <<<"$entry"
  echo "== $name: $command"
  if command -v hyperfine >/dev/null; then
    # The check's status is its verdict: a class with wrong programs in
    # it exits 1, which is no failure of the benchmark.
    hyperfine --style basic --ignore-failure --warmup 1 --runs "$count" \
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
wineserver -k 2>/dev/null || true
