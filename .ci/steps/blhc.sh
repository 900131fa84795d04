#!/usr/bin/env bash
# blhc on the log of the Debian package's build that the package step
# made: with --all, each compile and link must have taken every hardening
# flag that dpkg-buildflags gives with hardening=+all, as debian/rules asks,
# bindnow and PIE included, whatever the log says was asked; with --debian,
# it knows that Debian's GCC makes PIE by itself. It is shown to fail a copy
# of the log whose compiles lack the stack protector.
# packages: blhc
# needs: deb
# limit: 120
# labels: debian
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

log=$(artifact deb-log)
[[ -s $log ]] || fail "no build log at $log"
check() {
  blhc --all --debian --line-numbers "$@"
}
check "$log"

planted=$CI_SCRATCH/no-stack-protector.build
sed 's/ -fstack-protector-strong\b//g' "$log" >"$planted"
! cmp -s "$log" "$planted" ||
  fail "the build log has no -fstack-protector-strong to take out"
must_fail "blhc on a log whose compiles lack the stack protector" \
  "CXXFLAGS missing (-fstack-protector-strong)" check "$planted"
