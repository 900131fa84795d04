#!/usr/bin/env bash
# main.cpp alone, as a learner builds it, without CMake: in every dialect
# from C++11 to the newest that each compiler knows, with -pedantic -Wall
# -Wextra -Werror, by GCC, by Clang on libstdc++ and on libc++, and by
# MinGW-w64 with the warnings that its headers give, like a Windows
# compiler's security checks, on C runtime functions called unsafe (a
# fixture shows that strerror fails there). The oldest and the newest Linux
# build of each, and of GCC with -m32, pass the whole-program tests, which
# replay the generator seeded with the same second, and with seconds that
# faketime sets: past 2038, each second draws its own table; a faketime
# that stops at once over another's leftovers is started again; with the
# faketime that configure found gone, those cases are skipped, saying why.
# A 32-bit build reads the 64-bit __time64, and without main.cpp's defines
# the check of it fails.
# packages: g++ g++-multilib clang libc++-dev libc++abi-dev g++-mingw-w64-i686-posix cmake make libgtest-dev googletest dpkg-dev strace faketime libxml2-utils
# limit: 900
# labels: build windows
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# The dialects that the compiler names, from C++11 on, one per value of
# __cplusplus: an alias such as c++2a gives way to its number, c++20. The
# list comes from the compiler, so a newer one brings its newer dialects.
dialects() {
  local -A by_value=()
  local name value
  for name in $( (
    "$@" -v --help 2>/dev/null | grep -oE -- '-std=c\+\+[0-9a-z]+' |
      sed 's/^-std=//'
    "$@" -std=none -x c++ -fsyntax-only /dev/null 2>&1 |
      grep -oE "'c\+\+[0-9a-z]+'" | tr -d "'"
  ) | sort -u); do
    value=$("$@" -std="$name" -x c++ -dM -E /dev/null 2>/dev/null |
      sed -n 's/^#define __cplusplus \([0-9]*\)L$/\1/p') || continue
    [[ -n $value ]] || continue
    ((value >= 201103)) || continue
    if [[ -z ${by_value[$value]:-} || $name =~ ^c\+\+[0-9]+$ ]]; then
      by_value[$value]=$name
    fi
  done
  for value in $(printf '%s\n' "${!by_value[@]}" | sort -n); do
    echo "${by_value[$value]}"
  done
}

flags=(-pedantic -Wall -Wextra -Werror)
# MinGW-w64's compiler named with its thread model, which the plain name
# leaves to the machine's alternatives; the headers are the same for both.
mingw=(i686-w64-mingw32-g++-posix -D__MINGW_MSVC_COMPAT_WARNINGS)
builds=$CI_SCRATCH/builds
mkdir "$builds"

# Windows: compiled only, as a Windows compiler would refuse it.
mapfile -t known < <(dialects "${mingw[@]}")
[[ ${known[0]:-} == c++11 ]] || fail "MinGW-w64 knows no C++11: ${known[*]}"
for dialect in "${known[@]}"; do
  echo "+ ${mingw[*]} -std=$dialect ${flags[*]} -c main.cpp"
  "${mingw[@]}" -std="$dialect" "${flags[@]}" -c main.cpp \
    -o "$builds/mingw-$dialect.o"
done
# Those flags refuse what the program must not call.
cat >"$CI_SCRATCH/strerror.cpp" <<'EOF'
#include <cstring>
const char *Reason(int e) { return std::strerror(e); }
EOF
must_fail "strerror under MinGW-w64's compatibility warnings" "is deprecated" \
  "${mingw[@]}" -std=c++11 "${flags[@]}" -c "$CI_SCRATCH/strerror.cpp" \
  -o "$CI_SCRATCH/strerror.o"

# Linux: built and kept, the oldest and the newest of each for the tests,
# 64-bit and, with -m32, 32-bit, whose tests come from the preset for it.
declare -A compilers=([gcc]="g++" [gcc-m32]="g++ -m32" [clang]="clang++"
  [clang-libcxx]="clang++ -stdlib=libc++")
declare -A presets=([gcc]=default [gcc-m32]=linux-i686 [clang]=default
  [clang-libcxx]=default)
# Whether the tests of each preset set the program's clock with faketime.
declare -A faked_clock=([default]=run [linux-i686]=notrun)
declare -A newest=()
under_test=()
for name in gcc gcc-m32 clang clang-libcxx; do
  read -ra cxx <<<"${compilers[$name]}"
  mapfile -t known < <(dialects "${cxx[@]}")
  [[ ${known[0]:-} == c++11 ]] || fail "$name knows no C++11: ${known[*]}"
  echo "$name: ${known[*]}"
  for dialect in "${known[@]}"; do
    echo "+ ${cxx[*]} -std=$dialect ${flags[*]} main.cpp"
    "${cxx[@]}" -std="$dialect" "${flags[@]}" main.cpp \
      -o "$builds/$name-$dialect"
  done
  newest[$name]=${known[-1]}
  under_test+=("$name-${known[0]}" "$name-${known[-1]}")
done

# One build of the whole-program tests for each preset, for a program at a
# fixed path that each build in turn is copied to. The 64-bit ones must
# run the cases that set the clock with faketime, past 2038 among them;
# on 32-bit Linux they are skipped, as CONTRIBUTING.md says.
program=$CI_SCRATCH/under-test/feladat36
mkdir -p "${program%/*}"
for preset in default linux-i686; do
  cp "$builds/gcc-c++11" "$program"
  build_program_tests "$preset" "$program" "$CI_SCRATCH/tests-$preset"
done
tested=()
for build in "${under_test[@]}"; do
  name=${build%-c++*}
  preset=${presets[$name]}
  echo "the whole-program tests of $preset on $build"
  cp "$builds/$build" "$program"
  junit=$CI_SCRATCH/$build.xml
  run_program_tests "$CI_SCRATCH/tests-$preset" --output-junit "$junit" ||
    fail "the whole-program tests fail on $build"
  faked_clock_cases "$junit" "${faked_clock[$preset]}" "$build"
  tested+=("$build")
done
# The list of builds is checked where it was used: the tests ran on the
# C++11 build and the newest of every compiler.
for name in "${!compilers[@]}"; do
  for build in "$name-c++11" "$name-${newest[$name]}"; do
    [[ " ${tested[*]} " == *" $build "* ]] ||
      fail "the whole-program tests did not run on $build"
  done
done

# A faketime that stops at once, as it does where a process killed before
# left its semaphore and shared memory under the ID it gets, and that is
# gone when the tests run again. The cases that set the clock start it
# again and run; then they are skipped, and CTest says why as it starts,
# as the README says. A script that this step owns stands for it, which
# refuses every other start, one case at a time.
tests=$CI_SCRATCH/tests-default
mkdir "$CI_SCRATCH/faketime"
cat >"$CI_SCRATCH/faketime/faketime" <<EOF
#!/bin/sh
if [ -e "$CI_SCRATCH/faketime/refused" ]; then
  rm "$CI_SCRATCH/faketime/refused"
  exec "$(command -v faketime)" "\$@"
fi
: >"$CI_SCRATCH/faketime/refused"
echo 'faketime: sem_open: File exists' >&2
exit 1
EOF
chmod +x "$CI_SCRATCH/faketime/faketime"
with_home "$tests.home" cmake -S . -B "$tests" \
  -DFAKETIME_PROGRAM="$CI_SCRATCH/faketime/faketime"
with_home "$tests.home" cmake --build "$tests" --target feladat36_tests -j 4
run_program_tests "$tests" -R '^FakedClockTest\.' -j 1 \
  --output-junit "$CI_SCRATCH/faketime-there.xml" ||
  fail "FakedClockTest fails with a faketime that stops at once on every other start"
faked_clock_cases "$CI_SCRATCH/faketime-there.xml" run \
  "a faketime that stops at once on every other start"
rm "$CI_SCRATCH/faketime/faketime"
said=$(run_program_tests "$tests" -R '^FakedClockTest\.' \
  --output-junit "$CI_SCRATCH/faketime-gone.xml" 2>&1) ||
  fail "with faketime gone since configure, FakedClockTest fails: $said"
echo "$said"
faked_clock_cases "$CI_SCRATCH/faketime-gone.xml" notrun "faketime gone since configure"
note='FakedClockTest will be skipped: faketime is missing'
[[ $said == *"$note"* ]] || fail "with faketime gone, CTest does not say: $note"
reasons=$(xmllint --xpath 'count(//testcase[starts-with(@name, "FakedClockTest.")][contains(system-out, "faketime is missing: apt-get install -y faketime")])' \
  "$CI_SCRATCH/faketime-gone.xml")
((reasons == 2)) ||
  fail "with faketime gone, $reasons of the 2 FakedClockTest cases give the reason"

# Without main.cpp's defines of its clock, a 32-bit build reads the 32-bit
# time, and the tests say so.
sed '/^#define _TIME_BITS /d; /^#define _FILE_OFFSET_BITS /d' main.cpp \
  >"$CI_SCRATCH/clock32.cpp"
g++ -m32 -std=c++11 "${flags[@]}" "$CI_SCRATCH/clock32.cpp" -o "$program"
must_fail "the tests' check of the clock, without main.cpp's defines" \
  "Reads64BitClock (Failed)" \
  run_program_tests "$CI_SCRATCH/tests-linux-i686" -R '^Reads64BitClock$'
