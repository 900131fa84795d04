#!/usr/bin/env bash
# main.cpp alone, as a learner builds it, without CMake: in every dialect
# from C++11 to the newest that each compiler knows, with -pedantic -Wall
# -Wextra -Werror, by GCC, by Clang on libstdc++ and on libc++, and by
# MinGW-w64 with the warnings that its headers give, like a Windows
# compiler's security checks, on C runtime functions called unsafe (a
# fixture shows that strerror fails there). The oldest and the newest Linux
# build of each pass the whole-program tests, which replay the generator
# seeded with the same second.
# packages: g++ clang libc++-dev libc++abi-dev g++-mingw-w64-i686-posix cmake make libgtest-dev dpkg-dev strace
# limit: 900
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
mingw=(i686-w64-mingw32-g++ -D__MINGW_MSVC_COMPAT_WARNINGS)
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

# Linux: built and kept, the oldest and the newest of each for the tests.
declare -A compilers=([gcc]="g++" [clang]="clang++"
  [clang-libcxx]="clang++ -stdlib=libc++")
under_test=()
for name in gcc clang clang-libcxx; do
  read -ra cxx <<<"${compilers[$name]}"
  mapfile -t known < <(dialects "${cxx[@]}")
  [[ ${known[0]:-} == c++11 ]] || fail "$name knows no C++11: ${known[*]}"
  echo "$name: ${known[*]}"
  for dialect in "${known[@]}"; do
    echo "+ ${cxx[*]} -std=$dialect ${flags[*]} main.cpp"
    "${cxx[@]}" -std="$dialect" "${flags[@]}" main.cpp \
      -o "$builds/$name-$dialect"
  done
  under_test+=("$builds/$name-${known[0]}" "$builds/$name-${known[-1]}")
done

# One build of the whole-program tests, for a program at a fixed path that
# each build in turn is copied to.
program=$CI_SCRATCH/under-test/feladat36
mkdir -p "${program%/*}"
cp "${under_test[0]}" "$program"
build_program_tests default "$program" "$CI_SCRATCH/tests"
for build in "${under_test[@]}"; do
  echo "the whole-program tests on ${build##*/}"
  cp "$build" "$program"
  run_program_tests "$CI_SCRATCH/tests" ||
    fail "the whole-program tests fail on ${build##*/}"
done
