#!/usr/bin/env bash
# The manual page is dated by the release time, at configure time:
# SOURCE_DATE_EPOCH when it is set, else the top changelog entry's date, in
# UTC either way. The configures run in a time zone fourteen hours east,
# where both times below fall on another day than in UTC.
# packages: cmake dpkg-dev g++ make
# limit: 300
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

build=$CI_SCRATCH/build
# The date in the .TH line of the page that a configure writes, with the
# environment given.
page_date() {
  env "$@" TZ=EAST-14 cmake -S . -B "$build" -DBUILD_TESTING=OFF >/dev/null
  sed -n 's/^\.TH FELADAT36 1 \([^ ]*\) .*/\1/p' "$build/feladat36.1"
}
expect_date() {
  local what=$1 epoch=$2 got
  shift 2
  got=$(page_date "$@")
  [[ $got == "$(date -u -d "@$epoch" +%F)" ]] ||
    fail "$what: the manual page is dated $got, not $(date -u -d "@$epoch")"
  echo "$what: $got"
}

# Ten seconds before midnight, UTC, on two days; the second configure of
# the same folder must follow the new time.
for day in 11574 11575; do
  epoch=$((day * 86400 - 10))
  expect_date "SOURCE_DATE_EPOCH=$epoch" "$epoch" SOURCE_DATE_EPOCH="$epoch"
done
expect_date "without SOURCE_DATE_EPOCH, the changelog's date" \
  "$(dpkg-parsechangelog -STimestamp)" -u SOURCE_DATE_EPOCH
