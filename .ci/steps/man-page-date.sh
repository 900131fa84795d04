#!/usr/bin/env bash
# The manual page is dated by the release time, at configure time:
# SOURCE_DATE_EPOCH when it is set, else the top changelog entry's date, in
# UTC either way. The configures run in a time zone fourteen hours east,
# where both times below fall on another day than in UTC; a copy of the
# tree that dates the page in local time shows that this tells them apart.
# packages: cmake dpkg-dev g++ make
# limit: 300
# labels: release
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# The date in the .TH line of the page that a configure of the tree SOURCE
# writes, with the environment given.
page_date() {
  local source=$1 build=$CI_SCRATCH/build/${1##*/}
  shift
  env "$@" TZ=EAST-14 cmake -S "$source" -B "$build" -DBUILD_TESTING=OFF >/dev/null
  sed -n 's/^\.TH FELADAT36 1 \([^ ]*\) .*/\1/p' "$build/feladat36.1"
}
expect_date() {
  local what=$1 epoch=$2 source=$3 got
  shift 3
  got=$(page_date "$source" "$@")
  [[ $got == "$(date -u -d "@$epoch" +%F)" ]] ||
    fail "$what: the manual page is dated $got, not $(date -u -d "@$epoch")"
  echo "$what: $got"
}

# Ten seconds before midnight, UTC, on two days; the second configure of
# the same folder must follow the new time.
for day in 11574 11575; do
  epoch=$((day * 86400 - 10))
  expect_date "SOURCE_DATE_EPOCH=$epoch" "$epoch" "$PWD" SOURCE_DATE_EPOCH="$epoch"
done
expect_date "without SOURCE_DATE_EPOCH, the changelog's date" \
  "$(dpkg-parsechangelog -STimestamp)" "$PWD" -u SOURCE_DATE_EPOCH

local_time=$CI_SCRATCH/local-time
mkdir "$local_time"
git ls-files -z | xargs -0 cp --parents -t "$local_time"
sed -i 's/^\( *string(TIMESTAMP FELADAT36_RELEASE_DATE "%Y-%m-%d"\) UTC)$/\1)/' \
  "$local_time/CMakeLists.txt"
cmp -s CMakeLists.txt "$local_time/CMakeLists.txt" &&
  fail "CMakeLists.txt has no date in UTC to make a local one of"
epoch=$((11574 * 86400 - 10))
must_fail "a page dated in local time" "the manual page is dated" \
  expect_date "in local time, SOURCE_DATE_EPOCH=$epoch" "$epoch" \
  "$local_time" SOURCE_DATE_EPOCH="$epoch"
