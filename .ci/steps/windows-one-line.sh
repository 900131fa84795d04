#!/usr/bin/env bash
# The zip's README.txt line that builds its main.cpp with MinGW-w64, as
# written but for the compiler's name, in a copy of the zip's folder,
# whose own feladat36.exe it leaves alone, and CONTRIBUTING.md giving the
# same line. Each build compiles the zip's own main.cpp, in CR LF, as
# learners get it. The .exe, copied alone into an empty folder, passes the
# whole-program tests under Wine, as the zip's does, the 64-bit clock
# (_time64) among them, but for the checks of what only the CMake build
# adds: the version resource and manifest, and the header's Windows
# version; README.txt's next line runs it there. Without main.cpp's define
# of its clock the check of it fails. The same line without -static, from a
# 32-bit and a 64-bit MinGW-w64, and with the IDE's checkboxes instead,
# gives an .exe that needs the DLLs README.txt names for it, and no DLL
# that it does not name; the first, alone, does not start.
# packages: cmake make g++-mingw-w64-i686-posix binutils-mingw-w64-i686 g++-mingw-w64-x86-64-posix googletest wine wine32:i386 icoutils libxml2-utils unzip python3-debian dpkg-dev
# needs: zip
# limit: 900
# labels: windows
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

zip=$(artifact zip)
unpacked=$CI_SCRATCH/zip
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
tr -d '\r' <"$unpacked/main.cpp" | cmp - main.cpp ||
  fail "the zip's main.cpp is not main.cpp in CR LF"

pattern='^ *g\+\+ .*-static main\.cpp -o [^ ]+\.exe$'
line=$(tr -d '\r' <"$unpacked/README.txt" | grep -m1 -E "$pattern") ||
  fail "the zip's README.txt has no line that matches: $pattern"
line=${line#"${line%%[! ]*}"}
contributing=$(grep -m1 -E "$pattern" CONTRIBUTING.md) ||
  fail "CONTRIBUTING.md has no line that matches: $pattern"
[[ ${contributing#"${contributing%%[! ]*}"} == "$line" ]] ||
  fail "CONTRIBUTING.md gives $contributing, README.txt $line"
readme_line=$line
line=i686-w64-mingw32-${line}
exe=${line##* }

# Runs LINE in DIR, a new copy of the zip's folder, on the zip's main.cpp
# or on SOURCE, a file made from it; then fails unless what was compiled
# there came from the zip, in CR LF, not from the tree's main.cpp.
build_zip_source() {
  local dir=$1 line=$2 source=${3:-$unpacked/main.cpp}
  mkdir "$dir"
  cp -r "$unpacked/." "$dir/"
  [[ $source == "$unpacked/main.cpp" ]] || cp "$source" "$dir/main.cpp"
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
cmp "$built/feladat36.exe" "$unpacked/feladat36.exe" ||
  fail "README.txt's line wrote over the zip's feladat36.exe"
cp "$built/$exe" "$alone/"

build=$CI_SCRATCH/build
build_program_tests windows-i686 "$alone/$exe" "$build"
run_program_tests "$build" -LE '^cmake-build$' \
  --output-junit "$CI_SCRATCH/junit.xml" ||
  fail "the whole-program tests fail on README.txt's one-line build"
# Under Wine faketime cannot set the clock, as CONTRIBUTING.md says.
faked_clock_cases "$CI_SCRATCH/junit.xml" notrun "README.txt's one-line build"
wine=(with_home "$build.home" env WINEPREFIX="$build/wine-prefix"
  "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d")
run_line=$(tr -d '\r' <"$unpacked/README.txt" | grep -m1 -A1 -E "$pattern" |
  sed -n '2s/^ *//p')
echo "+ $run_line"
(cd "$alone" && "${wine[@]}" WINEDEBUG=-all wine cmd /c "$run_line") |
  tr -d '\r' | tail -n 1 | grep -x 'A gyoztes: [0-6]' ||
  fail "README.txt's line after the build, $run_line, does not run it"

# The same line on the zip's main.cpp without its define of the clock
# reads the 32-bit one, and the tests say so.
sed '/^#define __MINGW_USE_VC2005_COMPAT/d' "$unpacked/main.cpp" \
  >"$CI_SCRATCH/clock32.cpp"
build_zip_source "$CI_SCRATCH/clock32" "$line" "$CI_SCRATCH/clock32.cpp"
cp "$CI_SCRATCH/clock32/$exe" "$alone/"
must_fail "the tests' check of the clock, without main.cpp's define" \
  "Reads64BitClock (Failed)" \
  run_program_tests "$build" -R '^Reads64BitClock$'
cp "$built/$exe" "$alone/"

# The builds that need DLLs, as README.txt has them: the compiler, the
# line's -static replaced, and the DLLs of MinGW-w64 that the .exe and
# those DLLs import. The IDE's checkboxes are the options README.txt names.
readme=$(tr -d '\r' <"$unpacked/README.txt" | tr '\n' ' ')
checkboxes=$(grep -o -E -- '\((-static-[a-z+]+ ?)+\)' <<<"$readme" | tr -d '()') ||
  fail "README.txt names no options for the IDE's checkboxes"
builds=(
  "i686||libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll"
  "x86_64||libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll"
  "i686| $checkboxes|libwinpthread-1.dll"
)
named=""
for build_case in "${builds[@]}"; do
  IFS='|' read -r target options expected <<<"$build_case"
  folder=$CI_SCRATCH/dlls-$target${options// /}
  built_line=$target-w64-mingw32-${readme_line/ -static/$options}
  build_zip_source "$folder" "$built_line"
  dlls=$("$target-w64-mingw32-objdump" -p "$folder/$exe" |
    sed -n 's/^\tDLL Name: \(lib.*\)/\1/p')
  for dll in $dlls; do
    dlls+=$'\n'$("$target-w64-mingw32-objdump" -p \
      "$("$target-w64-mingw32-g++" -print-file-name="$dll")" |
      sed -n 's/^\tDLL Name: \(lib.*\)/\1/p')
  done
  dlls=$(sort -u <<<"$dlls" | grep . | tr '\n' ' ')
  echo "$built_line: the .exe needs $dlls"
  [[ $dlls == "$expected " ]] ||
    fail "$built_line: the .exe needs $dlls, not $expected"
  named+=" $expected"
done
for dll in $named; do
  grep -q -F "$dll" <<<"$readme" || fail "README.txt does not name $dll"
done
while read -r dll; do
  [[ " $named " == *" $dll "* ]] || fail "README.txt names $dll, which no build needs"
done < <(grep -o -E '[a-z0-9_+-]+\.dll' <<<"$readme" | sort -u)

shared=$CI_SCRATCH/dlls-i686
mkdir "$shared/alone"
cp "$shared/$exe" "$shared/alone/"
must_fail "the .exe built without -static, alone" "libstdc++-6.dll" \
  "${wine[@]}" WINEDEBUG=-all,err+module wine "$shared/alone/$exe"
"${wine[@]}" wineserver -k 2>/dev/null || true
