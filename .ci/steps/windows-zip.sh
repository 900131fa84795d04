#!/usr/bin/env bash
# What ships is what was tested: the whole-program tests, under Wine, on the
# .exe taken out of the zip, as the autopkgtest runs them on the installed
# program. Wine's prefix and home stay inside the step's scratch folder.
# packages: cmake make g++-mingw-w64-i686-posix googletest wine wine32:i386 icoutils libxml2-utils unzip python3-debian
# needs: zip
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

gcc_source

zip=$(artifact zip)
[[ -f $zip ]] || fail "no zip at $zip"
unpacked=$CI_SCRATCH/zip
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
exe=$unpacked/feladat36.exe
[[ -f $exe ]] || fail "the zip holds no feladat36.exe"

build_program_tests windows-i686 "$exe" "$CI_SCRATCH/build"
run_program_tests "$CI_SCRATCH/build" ||
  fail "the whole-program tests fail on the zip's feladat36.exe"
