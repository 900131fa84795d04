#!/usr/bin/env bash
# The steps that configure the project, each run by .ci/run alone, as root,
# in a fresh Debian 12 root of its own that holds nothing but the base
# system: there .ci/run installs only what it installs for that step, so a
# step whose list lacks a package it calls fails here, as it would on a
# contributor's fresh machine, where the CI machine, which installs every
# step's list, hides it. A fixture step whose list lacks dpkg-dev, which
# configure calls, shows such a run failing. The roots run a few at a time,
# as many as .ci/run's own steps side by side.
# packages: mmdebstrap git
# needs: bookworm
# limit: 2700
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

steps=(gcc clang clang-libcxx linux-i686 sanitize ninja-multi-config cost install)
# A clone, so that .ci/run finds the commit it tests and the steps that
# clone find one.
tree=$CI_SCRATCH/feladat36
git clone -q . "$tree"

# A step that calls dpkg-dev's dpkg-parsechangelog, as configure does, and
# whose list lacks dpkg-dev.
short=$CI_SCRATCH/short
mkdir -p "$short/steps"
cp -a "$tree/." "$short/"
cat >"$short/steps/short.sh" <<'EOF'
# packages: cmake
# limit: 120
dpkg-parsechangelog -S Version
EOF

# The script that runs .ci/run on the step STEP, with the variables
# VAR=VALUE... set, in the tree FOLDER as copied into the root.
alone_script() {
  block_script "$2 alone" <<EOF
cd /root/${1##*/}
${*:3} bash .ci/run $2
EOF
}

# Each root in the background, as many at a time as AT_ONCE, with its
# output in a file of its own; its status is kept, and every output shown
# at the end, one after the other.
at_once=$(($(nproc) / 4))
((at_once >= 2)) || at_once=2
((at_once <= 4)) || at_once=4
declare -A running=() status=()
finish() {
  local pid said=0
  wait -n -p pid "${!running[@]}" || said=$?
  status[${running[$pid]}]=$said
  unset "running[$pid]"
}
start() {
  local name=$1
  shift
  while ((${#running[@]} >= at_once)); do finish; done
  echo "started: $name"
  "$@" >"$CI_SCRATCH/$name.out" 2>&1 &
  running[$!]=$name
}

alone_script "$short" short CI_STEPS_DIR=/root/short/steps >"$CI_SCRATCH/short.sh"
start short must_fail "the step whose list lacks dpkg-dev, alone in a fresh root" \
  "dpkg-parsechangelog: command not found" \
  in_fresh_root bookworm "$short" "$CI_SCRATCH/short.sh"
for step in "${steps[@]}"; do
  alone_script "$tree" "$step" >"$CI_SCRATCH/$step.sh"
  start "$step" in_fresh_root bookworm "$tree" "$CI_SCRATCH/$step.sh"
done
while ((${#running[@]})); do finish; done

# The fixture's job passes when its run failed as it must.
jobs=(short "${steps[@]}")
failed=()
for name in "${jobs[@]}"; do
  echo "==== $name, alone in a fresh root"
  cat "$CI_SCRATCH/$name.out"
  ((status[$name] == 0)) || failed+=("$name")
done
for name in "${jobs[@]}"; do
  if ((status[$name] == 0)); then echo "$name: passed"; else echo "$name: failed"; fi
done
((${#failed[@]} == 0)) || fail "failed alone in a fresh Debian 12 root: ${failed[*]}"
