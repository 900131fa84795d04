#!/usr/bin/env bash
# The zip's README.txt line that builds its main.cpp with MinGW-w64, as
# written but for the compiler's name, and CONTRIBUTING.md giving the same
# line. Each build compiles the zip's own main.cpp, in CR LF, as learners
# get it. The .exe, copied alone into an empty folder, passes the
# whole-program tests under Wine, as the zip's does, the 64-bit clock
# (_time64) among them, but for the checks of what only the CMake build
# adds: the version resource and manifest, and the header's Windows
# version. Without main.cpp's define of its clock the check of it fails.
# The same line without -static gives an .exe that imports the DLLs
# README.txt names and, alone, does not start.
# packages: cmake make g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest wine wine32:i386 icoutils libxml2-utils unzip python3-debian dpkg-dev
# needs: zip
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

zip=$(artifact zip)
unpacked=$CI_SCRATCH/zip
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
tr -d '\r' <"$unpacked/main.cpp" | cmp - main.cpp ||
  fail "the zip's main.cpp is not main.cpp in CR LF"

pattern='^ *g\+\+ .*-static main\.cpp -o feladat36\.exe$'
line=$(tr -d '\r' <"$unpacked/README.txt" | grep -m1 -E "$pattern") ||
  fail "the zip's README.txt has no line that matches: $pattern"
line=${line#"${line%%[! ]*}"}
contributing=$(grep -m1 -E "$pattern" CONTRIBUTING.md) ||
  fail "CONTRIBUTING.md has no line that matches: $pattern"
[[ ${contributing#"${contributing%%[! ]*}"} == "$line" ]] ||
  fail "CONTRIBUTING.md gives $contributing, README.txt $line"
line=i686-w64-mingw32-${line}

# Runs LINE in the new folder DIR on the zip's main.cpp, or on SOURCE, a
# file made from it; then fails unless what was compiled there came from
# the zip, in CR LF, not from the tree's main.cpp.
build_zip_source() {
  local dir=$1 line=$2 source=${3:-$unpacked/main.cpp}
  mkdir "$dir"
  cp "$source" "$dir/main.cpp"
  echo "+ $line"
  (cd "$dir" && bash -c "$line")
  if [[ $source == "$unpacked/main.cpp" ]]; then
    unzip -p "$zip" main.cpp | cmp - "$dir/main.cpp" ||
      fail "$dir: the main.cpp compiled is not the zip's"
  fi
  ! grep -q -v $'\r$' "$dir/main.cpp" ||
    fail "$dir: the main.cpp compiled has lines without CR LF"
}

built=$CI_SCRATCH/built
alone=$CI_SCRATCH/alone
mkdir "$alone"
build_zip_source "$built" "$line"
cp "$built/feladat36.exe" "$alone/"

build=$CI_SCRATCH/build
build_program_tests windows-i686 "$alone/feladat36.exe" "$build"
run_program_tests "$build" -LE '^cmake-build$' \
  --output-junit "$CI_SCRATCH/junit.xml" ||
  fail "the whole-program tests fail on README.txt's one-line build"
# Under Wine faketime cannot set the clock, as CONTRIBUTING.md says.
faked_clock_cases "$CI_SCRATCH/junit.xml" notrun "README.txt's one-line build"

# The same line on the zip's main.cpp without its define of the clock
# reads the 32-bit one, and the tests say so.
sed '/^#define __MINGW_USE_VC2005_COMPAT/d' "$unpacked/main.cpp" \
  >"$CI_SCRATCH/clock32.cpp"
build_zip_source "$CI_SCRATCH/clock32" "$line" "$CI_SCRATCH/clock32.cpp"
cp "$CI_SCRATCH/clock32/feladat36.exe" "$alone/"
must_fail "the tests' check of the clock, without main.cpp's define" \
  "Reads64BitClock (Failed)" \
  run_program_tests "$build" -R '^Reads64BitClock$'
cp "$built/feladat36.exe" "$alone/"

# Without -static: the DLLs that README.txt names, and no start alone.
shared=$CI_SCRATCH/shared
build_zip_source "$shared" "${line/ -static/}"
dlls=$(i686-w64-mingw32-objdump -p "$shared/feladat36.exe" \
  "$(i686-w64-mingw32-g++ -print-file-name=libstdc++-6.dll)" |
  sed -n 's/^\tDLL Name: //p' | sort -u)
echo "without -static, the .exe and libstdc++-6.dll import: ${dlls//$'\n'/ }"
for dll in libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll; do
  grep -qx -F "$dll" <<<"$dlls" || fail "without -static, no $dll is needed"
  grep -q -F "$dll" "$unpacked/README.txt" || fail "README.txt does not name $dll"
done
mkdir "$shared/alone"
cp "$shared/feladat36.exe" "$shared/alone/"
wine=(with_home "$build.home" env WINEPREFIX="$build/wine-prefix")
must_fail "the .exe built without -static, alone" "libstdc++-6.dll" \
  "${wine[@]}" WINEDEBUG=-all,err+module \
  WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d \
  wine "$shared/alone/feladat36.exe"
"${wine[@]}" wineserver -k 2>/dev/null || true
