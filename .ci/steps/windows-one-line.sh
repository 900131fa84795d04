#!/usr/bin/env bash
# The zip's README.txt line that builds its main.cpp with MinGW-w64, as
# written but for the compiler's name, in the zip's folder, whose own
# feladat36.exe it leaves alone, and CONTRIBUTING.md giving the same line.
# The .exe, copied alone into an empty folder, passes the whole-program
# tests under Wine, as the zip's does, but for the checks of what only the
# CMake build adds: the version resource and manifest, and the header's
# Windows version and 64-bit clock; README.txt's next line runs it there.
# The same line without -static, from a 32-bit and a 64-bit MinGW-w64, and
# with the IDE's checkboxes instead, gives an .exe that needs the DLLs
# README.txt names for it, and no DLL that it does not name; the first,
# alone, does not start.
# packages: cmake make g++-mingw-w64-i686-posix binutils-mingw-w64-i686 g++-mingw-w64-x86-64-posix googletest wine wine32:i386 icoutils libxml2-utils unzip python3-debian dpkg-dev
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

built=$CI_SCRATCH/built
alone=$CI_SCRATCH/alone
mkdir "$built" "$alone"
cp -r "$unpacked/." "$built/"
echo "+ $line"
(cd "$built" && bash -c "$line")
cmp "$built/feladat36.exe" "$unpacked/feladat36.exe" ||
  fail "README.txt's line wrote over the zip's feladat36.exe"
cp "$built/$exe" "$alone/"

build=$CI_SCRATCH/build
build_program_tests windows-i686 "$alone/$exe" "$build"
run_program_tests "$build" \
  -E '^(VersionResourceAndManifest|SelfContainedExecutable)$' ||
  fail "the whole-program tests fail on README.txt's one-line build"
wine=(with_home "$build.home" env WINEPREFIX="$build/wine-prefix"
  "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d")
run_line=$(tr -d '\r' <"$unpacked/README.txt" | grep -m1 -A1 -E "$pattern" |
  sed -n '2s/^ *//p')
echo "+ $run_line"
(cd "$alone" && "${wine[@]}" WINEDEBUG=-all wine cmd /c "$run_line") |
  tr -d '\r' | tail -n 1 | grep -x 'A gyoztes: [0-6]' ||
  fail "README.txt's line after the build, $run_line, does not run it"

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
  mkdir "$folder"
  cp "$unpacked/main.cpp" "$folder/"
  built_line=$target-w64-mingw32-${readme_line/ -static/$options}
  echo "+ $built_line"
  (cd "$folder" && bash -c "$built_line")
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
