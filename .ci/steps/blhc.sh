#!/usr/bin/env bash
# blhc, as Debian's pipeline runs it, on the log of the Debian package's
# build that the package step made: each compile and link took the
# hardening flags that dpkg-buildflags gives, all of them, as debian/rules
# asks with hardening=+all. It is shown to fail a copy of the log whose
# compiles lack the stack protector.
# packages: blhc
# needs: deb
# limit: 120
# labels: debian
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

log=$(artifact deb-log)
[[ -s $log ]] || fail "no build log at $log"
# --debian: Debian's GCC makes PIE by itself, with no flag to see.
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
