#!/usr/bin/env bash
# The teacher's check, feladat36-judge, built and run by the README's line
# as written, in a copy of the tree: it passes main.cpp, under Wine too by
# CONTRIBUTING.md's line. On the learners' programs of tests/learners,
# right ones in several styles and wrong ones with one mistake each, it
# gives on Linux every verdict and mistake that tests/learners/expected.csv
# holds, and it leaves no file of libfaketime's behind in /dev/shm; the
# comparison fails on a verdict planted wrong. The tie to the
# latest fails on the tie rule built -m32, where the clock cannot be set,
# and under Wine, where a right program whose clock is msvcrt's 32-bit
# time passes, built by the check or given as a .exe, and one that waits
# for a key and one with a listing mistake get their Linux verdicts but
# for the flush, which Wine does not show. A folder with one that does not
# build, waits for a key, loops forever and crashes gets a verdict for
# each under Wine, and the check ends. No such path, and an empty folder,
# are usage errors. The check's benchmark runs, once each.
# packages: readme g++-multilib g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 python3
# limit: 900
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

learners=$PWD/tests/learners
expected=$learners/expected.csv
line=$(readme_line 'feladat36-judge main.cpp')
tree=$CI_SCRATCH/tree
mkdir "$tree"
git ls-files -z | xargs -0 cp --parents -t "$tree"
echo "+ $line"
(cd "$tree" && bash -c "$line") || fail "the README's check of main.cpp fails"
judge=$tree/build/default/judge/feladat36-judge
[[ -x $judge ]] || fail "the README's line made no $judge"
# CONTRIBUTING.md's line for the same under Wine, once the packages of its
# Windows lines are in.
windows_check=$(contributing_line 'feladat36-judge --windows main.cpp' \
  "Checking a learner's program")
echo "+ $windows_check"
(cd "$tree" && bash -c "$windows_check") ||
  fail "CONTRIBUTING.md's check of main.cpp under Wine fails"

# Fails unless the check, run with ARGS, ends with status STATUS.
judged_status() {
  local status=$1 got=0
  shift
  echo "+ feladat36-judge $*"
  "$judge" "$@" || got=$?
  ((got == status)) || fail "feladat36-judge $*: status $got, not $status"
}

# Compares the check's CSV file GOT with the expected verdicts WANTED, a
# row a program, named by its file name, and says each difference. With
# --windows, the verdicts expected under Wine: those of Linux but for the
# flush, which is not judged there. Given PROGRAMS, only those rows are
# compared, and the check must have judged no other: each NAME, or
# NAME=SOURCE for a program built from SOURCE, which has its verdicts but
# for the build, not judged.
compare() {
  /usr/bin/python3 - "$@" <<'EOF'
import csv
import os
import sys

args = sys.argv[1:]
windows = args[0] == "--windows"
if windows:
    args = args[1:]
got_path, wanted_path, programs = args[0], args[1], args[2:]


def rows(path):
    with open(path, newline="", encoding="utf-8") as text:
        reader = csv.reader(text)
        header = next(reader)
        table = {}
        for row in reader:
            if len(row) != len(header):
                sys.exit(f"{path}: {len(row)} fields, not {len(header)}: {row}")
            name = os.path.basename(row[0])
            if name in table:
                sys.exit(f"{path}: two rows for {name}")
            table[name] = dict(zip(header, row))
    return header, table


got_header, got = rows(got_path)
wanted_header, wanted = rows(wanted_path)
if got_header != wanted_header:
    sys.exit(f"the check's columns are {got_header}, not {wanted_header}")
if programs:
    chosen = {}
    for program in programs:
        name, _, source = program.partition("=")
        if (source or name) not in wanted:
            sys.exit(f"{wanted_path} has no row for {source or name}")
        chosen[name] = dict(wanted[source or name])
        if source:
            chosen[name]["builds"] = "not judged"
    wanted = chosen
if windows:
    for row in wanted.values():
        row["flushed"] = "not judged"
differences = []
for name in sorted(wanted.keys() | got.keys()):
    if name not in got:
        differences.append(f"{name}: no verdict from the check")
    elif name not in wanted:
        differences.append(f"{name}: judged, but no verdict is expected")
    else:
        for column in wanted_header[1:]:
            if got[name][column] != wanted[name][column]:
                differences.append(
                    f'{name}: {column}: expected "{wanted[name][column]}",'
                    f' judged "{got[name][column]}"')
for difference in differences:
    print(difference)
if differences:
    sys.exit(f"{len(differences)} verdicts differ from {wanted_path}")
print(f"{len(wanted)} programs, every verdict as expected")
EOF
}

# Every learner's program has its expected verdicts, and nothing else has.
programs=$(cd "$learners" && printf '%s\n' *.cpp | LC_ALL=C sort)
named=$(tail -n +2 "$expected" | cut -d, -f1 | LC_ALL=C sort)
[[ $programs == "$named" ]] ||
  fail "tests/learners/expected.csv does not name the programs there:" \
    "$(diff <(echo "$programs") <(echo "$named") || true)"

echo "== Linux: every learner's program"
touch "$CI_SCRATCH/linux.began"
judged_status 1 --csv "$CI_SCRATCH/linux.csv" "$learners"
# With its clock set by libfaketime, a program that the check ends at a
# deadline, as it does one that waits for a key, leaves libfaketime's
# semaphore and shared memory in /dev/shm, named by its process ID, and a
# faketime that later gets that ID stops at once. None made since the run
# began may be left whose process has gone: one that ends in the ordinary
# way takes its own with it first.
left=()
while IFS= read -r -d '' path; do
  [[ -d /proc/${path##*_} || ! -e $path ]] || left+=("$path")
done < <(find /dev/shm -maxdepth 1 \( -name 'faketime_shm_*' -o \
  -name 'sem.faketime_sem_*' \) -cnewer "$CI_SCRATCH/linux.began" -print0)
((${#left[@]} == 0)) ||
  fail "the check left libfaketime's leftovers in /dev/shm: ${left[*]}"
compare "$CI_SCRATCH/linux.csv" "$expected" ||
  fail "the check's verdicts on Linux are not those of tests/learners/expected.csv"

# The comparison closes: a verdict planted wrong, and a program's row gone.
sed 's/^right-plain\.cpp,pass,pass,/right-plain.cpp,pass,fail,/' "$expected" \
  >"$CI_SCRATCH/planted.csv"
! cmp -s "$expected" "$CI_SCRATCH/planted.csv" ||
  fail "expected.csv has no right-plain.cpp that passes the table"
must_fail "the comparison with a verdict planted wrong" \
  'right-plain.cpp: table: expected "fail", judged "pass"' \
  compare "$CI_SCRATCH/linux.csv" "$CI_SCRATCH/planted.csv"
grep -v '^right-plain\.cpp,' "$expected" >"$CI_SCRATCH/dropped.csv"
must_fail "the comparison with a program's row gone" \
  "right-plain.cpp: judged, but no verdict is expected" \
  compare "$CI_SCRATCH/linux.csv" "$CI_SCRATCH/dropped.csv"

# The right ones alone pass, so the check ends with status 0.
judged_status 0 "$learners"/right-*.cpp

echo "== 32-bit Linux: the clock cannot be set, and the tie is judged"
m32=$CI_SCRATCH/m32
mkdir "$m32"
for name in right-plain tie-to-latest; do
  g++ -std=c++11 -O2 -m32 "$learners/$name.cpp" -o "$m32/$name"
done
file "$m32/tie-to-latest" | grep -q 'ELF 32-bit' ||
  fail "g++ -m32 made no 32-bit program"
judged_status 1 --csv "$CI_SCRATCH/m32.csv" "$m32"
compare "$CI_SCRATCH/m32.csv" "$expected" \
  right-plain=right-plain.cpp tie-to-latest=tie-to-latest.cpp ||
  fail "the check's verdicts on the -m32 builds are not those of tests/learners/expected.csv"

echo "== Windows, under Wine"
# The plain learner's program built by CONTRIBUTING's Windows line for
# main.cpp alone, by the compiler the check uses: its clock is msvcrt's
# 32-bit time, as in most learners' programs.
windows_line=$(grep -m1 -E '^g\+\+ .*-static main\.cpp -o [^ ]+\.exe$' CONTRIBUTING.md) ||
  fail "CONTRIBUTING.md has no Windows line for main.cpp alone"
exe=$CI_SCRATCH/exe
mkdir "$exe"
cp "$learners/right-plain.cpp" "$exe/main.cpp"
(cd "$exe" && bash -c "i686-w64-mingw32-${windows_line/g++/g++-posix}")
mv "$exe/${windows_line##* }" "$exe/right-plain.exe"
rm "$exe/main.cpp"
imports=$(i686-w64-mingw32-objdump -p "$exe/right-plain.exe")
grep -qE '\s[0-9]+\s+time$' <<<"$imports" ||
  fail "right-plain.exe does not import msvcrt's 32-bit time"
wine_learners=(right-plain.cpp tie-to-latest.cpp pause-at-end.cpp spaces-for-tabs.cpp)
judged_status 1 --windows --csv "$CI_SCRATCH/windows.csv" \
  "${wine_learners[@]/#/$learners/}" "$exe/right-plain.exe"
compare --windows "$CI_SCRATCH/windows.csv" "$expected" \
  "${wine_learners[@]}" right-plain.exe=right-plain.cpp ||
  fail "the check's verdicts under Wine are not those of tests/learners/expected.csv"

# Programs that never give a report: each gets its verdict, and the check
# ends, well within the step's limit.
faults=$CI_SCRATCH/faults
mkdir "$faults"
fault_learners=(does-not-build.cpp pause-at-end.cpp loops-forever.cpp crashes.cpp)
cp "${fault_learners[@]/#/$learners/}" "$faults/"
judged_status 1 --windows --csv "$CI_SCRATCH/faults.csv" "$faults"
compare --windows "$CI_SCRATCH/faults.csv" "$expected" "${fault_learners[@]}" ||
  fail "the check's verdicts under Wine are not those of tests/learners/expected.csv"

echo "== usage errors"
mkdir "$CI_SCRATCH/empty"
judged_status 2 "$CI_SCRATCH/no-such-path.cpp"
judged_status 2 "$CI_SCRATCH/empty"

# The benchmark of the check runs, once each: its times are not judged.
echo "+ bench/judge.sh 1"
(cd "$tree" && bench/judge.sh 1) || fail "bench/judge.sh does not run"
