#!/usr/bin/env bash
# The zip's README.txt line that builds its main.cpp with MinGW-w64, as
# written but for the compiler's name, in a copy of the zip's folder,
# whose own feladat36.exe it leaves alone, and CONTRIBUTING.md giving the
# same line. Each build compiles the zip's own main.cpp, in CR LF, as
# learners get it, by each of MinGW-w64's two thread models, win32 and
# posix, each compiler called by its own name, whichever of them the plain
# i686-w64-mingw32-g++ is. Each .exe, copied alone into an empty folder,
# passes the whole-program tests under Wine, as the zip's does, the 64-bit
# clock (_time64) among them, but for the checks of what only the CMake
# build adds, which are all that is left out: the version resource and
# manifest, and the header's Windows version. README.txt's next line runs
# it there. Without main.cpp's define of its clock the check of it fails.
# The same line without -static, by both thread models of a 32-bit and the
# posix one of a 64-bit MinGW-w64, and with the IDE's checkboxes instead,
# gives an .exe that needs the DLLs that README.txt names for that thread
# model, and README.txt names no other; the first, alone, does not start.
# packages: cmake make g++-mingw-w64-i686-posix g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 g++-mingw-w64-x86-64-posix googletest wine wine32:i386 icoutils libxml2-utils unzip python3-debian dpkg-dev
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
exe=${line##* }

# The compiler of TARGET with the thread model MODEL, by its own name, and
# README.txt's line with it instead of g++, and OPTIONS, when given, in
# the place of " -static".
compiler() {
  echo "$1-w64-mingw32-g++-$2"
}
one_line() {
  local line
  line="$(compiler "$1" "$2") ${readme_line#g++ }"
  echo "${line/ -static/${3- -static}}"
}
# Each compiler has the thread model it is named after, as g++ -v tells it.
models=(win32 posix)
for model in "${models[@]}"; do
  said=$("$(compiler i686 "$model")" -v 2>&1 | sed -n 's/^Thread model: //p')
  [[ $said == "$model" ]] ||
    fail "$(compiler i686 "$model") has the thread model ${said:-(none)}, not $model"
done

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

for model in "${models[@]}"; do
  build_zip_source "$CI_SCRATCH/built-$model" "$(one_line i686 "$model")"
  cmp "$CI_SCRATCH/built-$model/feladat36.exe" "$unpacked/feladat36.exe" ||
    fail "README.txt's line wrote over the zip's feladat36.exe"
done

# One build of the whole-program tests, for the .exe alone in a folder,
# which each build in turn is copied to.
alone=$CI_SCRATCH/alone
mkdir "$alone"
cp "$CI_SCRATCH/built-${models[0]}/$exe" "$alone/"
build=$CI_SCRATCH/build
build_program_tests windows-i686 "$alone/$exe" "$build"
# -LE leaves out the checks of what only the CMake build adds, and no more.
list_tests() {
  with_home "$build.home" ctest --test-dir "$build" -N "$@" |
    sed -n 's/^ *Test *#[0-9]*: //p' | sort
}
left_out=$(list_tests -L '^program$' -L '^cmake-build$' | tr '\n' ' ')
[[ $left_out == "SelfContainedExecutable VersionResourceAndManifest " ]] ||
  fail "-LE '^cmake-build\$' leaves out ${left_out:-nothing}, not the two checks of the CMake build"
for model in "${models[@]}"; do
  cp "$CI_SCRATCH/built-$model/$exe" "$alone/"
  junit=$CI_SCRATCH/junit-$model.xml
  run_program_tests "$build" -LE '^cmake-build$' --output-junit "$junit" ||
    fail "the whole-program tests fail on README.txt's one-line build by $model"
  # Under Wine faketime cannot set the clock, as CONTRIBUTING.md says.
  faked_clock_cases "$junit" notrun "README.txt's one-line build by $model"
done

# README.txt's line after the build runs it, in Wine as the tests run it.
settings=$(wine_environment "$build")
mapfile -t wine <<<"$settings"
run_line=$(tr -d '\r' <"$unpacked/README.txt" | grep -m1 -A1 -E "$pattern" |
  sed -n '2s/^ *//p')
echo "+ $run_line"
(cd "$alone" && env "${wine[@]}" wine cmd /c "$run_line") |
  tr -d '\r' | tail -n 1 | grep -x 'A gyoztes: [0-6]' ||
  fail "README.txt's line after the build, $run_line, does not run it"

# The same line on the zip's main.cpp without its define of the clock
# reads the 32-bit one, and the tests say so.
sed '/^#define __MINGW_USE_VC2005_COMPAT/d' "$unpacked/main.cpp" \
  >"$CI_SCRATCH/clock32.cpp"
for model in "${models[@]}"; do
  build_zip_source "$CI_SCRATCH/clock32-$model" "$(one_line i686 "$model")" \
    "$CI_SCRATCH/clock32.cpp"
  cp "$CI_SCRATCH/clock32-$model/$exe" "$alone/"
  must_fail "the tests' check of the clock, by $model without main.cpp's define" \
    "Reads64BitClock (Failed)" \
    run_program_tests "$build" -R '^Reads64BitClock$'
done

# The builds that need DLLs, and the DLLs of MinGW-w64 that the .exe and
# those DLLs import; what README.txt says each needs: the DLLs of the row
# for its thread model without -static, one in the place of another from a
# 64-bit MinGW-w64, and for the IDE's checkboxes, the options it names,
# its sentence on each thread model.
text=$(tr -d '\r' <"$unpacked/README.txt")
readme=$(tr '\n' ' ' <<<"$text" | tr -s ' ')
checkboxes=$(grep -o -E -- '\((-static-[a-z+]+ ?)+\)' <<<"$readme" | tr -d '()') ||
  fail "README.txt names no options for the IDE's checkboxes"
dll='[a-z0-9_+-]+\.dll'
[[ $readme =~ ($dll)\ takes\ the\ place\ of\ ($dll) ]] ||
  fail "README.txt names no DLL of a 64-bit MinGW-w64 in the place of another"
declare -A place=([x86_64]="${BASH_REMATCH[2]}/${BASH_REMATCH[1]}")
[[ $readme =~ are\ enough\ where\ the\ thread\ model\ is\ ([a-z0-9]+),\ but\ not\ where\ it\ is\ ([a-z0-9]+):\ the\ \.exe\ then\ still\ needs\ ($dll) ]] ||
  fail "README.txt does not say for which thread model the IDE's checkboxes are enough"
declare -A with_checkboxes=([${BASH_REMATCH[1]}]="" [${BASH_REMATCH[2]}]="${BASH_REMATCH[3]}")
readme_says() {
  local target=$1 model=$2 options=$3 row
  if [[ -n $options ]]; then
    [[ -v with_checkboxes[$model] ]] ||
      fail "README.txt says nothing of the IDE's checkboxes with $model threads"
    echo "${with_checkboxes[$model]}"
    return
  fi
  row=$(grep -m1 -E "^ +$model +$dll" <<<"$text") ||
    fail "README.txt has no row of the DLLs for $model threads"
  row=$(grep -oE "$dll" <<<"$row" | sort | tr '\n' ' ')
  if [[ -v place[$target] ]]; then
    row=${row/"${place[$target]%/*}"/"${place[$target]#*/}"}
  fi
  tr ' ' '\n' <<<"$row" | grep . | sort | tr '\n' ' ' | sed 's/ $//'
}
builds=(
  "i686|win32|"
  "i686|posix|"
  "x86_64|posix|"
  "i686|win32| $checkboxes"
  "i686|posix| $checkboxes"
)
named=""
for build_case in "${builds[@]}"; do
  IFS='|' read -r target model options <<<"$build_case"
  folder=$CI_SCRATCH/dlls-$target-$model${options// /}
  built_line=$(one_line "$target" "$model" "$options")
  build_zip_source "$folder" "$built_line"
  dlls=$("$target-w64-mingw32-objdump" -p "$folder/$exe" |
    sed -n 's/^\tDLL Name: \(lib.*\)/\1/p')
  for needed in $dlls; do
    dlls+=$'\n'$("$target-w64-mingw32-objdump" -p \
      "$("$(compiler "$target" "$model")" -print-file-name="$needed")" |
      sed -n 's/^\tDLL Name: \(lib.*\)/\1/p')
  done
  dlls=$(sort -u <<<"$dlls" | grep . | tr '\n' ' ' | sed 's/ $//') || true
  expected=$(readme_says "$target" "$model" "$options")
  echo "$built_line: the .exe needs ${dlls:-no DLL of MinGW-w64}"
  [[ $dlls == "$expected" ]] ||
    fail "$built_line: the .exe needs ${dlls:-none}, not ${expected:-none} as README.txt says"
  named+=" $dlls"
done
while read -r named_dll; do
  [[ " $named " == *" $named_dll "* ]] ||
    fail "README.txt names $named_dll, which no build needs"
done < <(grep -o -E "$dll" <<<"$readme" | sort -u)

for model in "${models[@]}"; do
  shared=$CI_SCRATCH/dlls-i686-$model
  mkdir "$shared/alone"
  cp "$shared/$exe" "$shared/alone/"
  must_fail "the .exe built by $model without -static, alone" "libstdc++-6.dll" \
    env "${wine[@]}" WINEDEBUG=-all,err+module wine "$shared/alone/$exe"
done
env "${wine[@]}" wineserver -k 2>/dev/null || true
