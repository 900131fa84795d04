#!/usr/bin/env bash
# The Windows workflow: the .exe cross-built, as C++11, its tests under Wine
# (a build folder first configured without MinGW-w64 giving a fresh
# folder's zip among them) and the zip, in an empty home folder that must
# stay empty and beside a Wine program of the user's that must live through
# it; and the zip's entries and times.
# packages: cmake make g++-mingw-w64-i686-posix googletest wine wine32:i386 icoutils libxml2-utils strip-nondeterminism dpkg-dev unzip python3-debian gcc-source
# makes: zip
# limit: 1800
# labels: windows
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

gcc_source

# A Wine program of the user's, in the user's own prefix: a command prompt
# reading from a pipe that this step holds. Its PID is known, and it shows
# it is alive by the files it is told to write. It runs as the tests' Wine
# does, with a home of its own and no menu builder.
settings=$(wine_environment "$CI_SCRATCH/user-wine")
mapfile -t user_wine <<<"$settings"
user_log=$CI_SCRATCH/user-wine.log
mkfifo "$CI_SCRATCH/user-wine.in"
env "${user_wine[@]}" wine cmd <"$CI_SCRATCH/user-wine.in" >"$user_log" 2>&1 &
user_program=$!
exec 3>"$CI_SCRATCH/user-wine.in"
end_user_program() {
  exec 3>&-
  kill "$user_program" 2>/dev/null || true
  wait "$user_program" 2>/dev/null || true
  env "${user_wine[@]}" wineserver -k 2>/dev/null || true
}
trap end_user_program EXIT
user_answers() {
  # Wine's drive Z: is the root folder.
  local file=$CI_SCRATCH/user-wine-$1.txt
  echo "echo $1> Z:${file//\//\\}" >&3
  for _ in $(seq 180); do
    [[ -s $file ]] && return 0
    kill -0 "$user_program" 2>/dev/null || break
    sleep 1
  done
  cat "$user_log" >&2
  return 1
}
user_answers started || fail "could not start a Wine program in a prefix of the user's"

# The Windows tests leave nothing in the home folder: an empty one stays so.
# The check is shown to see a file written through the same settings.
home=$CI_SCRATCH/windows-home
mkdir "$home"
home_left_empty() {
  local left
  left=$(cd "$home" && find . -mindepth 1)
  [[ -z $left ]] || fail "the Windows tests left in the home folder: $left"
}
with_home "$home" sh -c 'echo canary >"$HOME/canary"'
must_fail "the home folder's check on a canary" "./canary" home_left_empty
rm "$home/canary"
# With the compile commands that CMake writes, for the .exe's dialect below.
CMAKE_EXPORT_COMPILE_COMMANDS=ON with_home "$home" \
  cmake --workflow --preset windows-i686
home_left_empty
if ! kill -0 "$user_program" 2>/dev/null || ! user_answers alive; then
  fail "the Windows tests ended a Wine program of the user's"
fi
echo exit >&3
for _ in $(seq 60); do
  kill -0 "$user_program" 2>/dev/null || break
  sleep 1
done

# The workflow's tests ran the check of a build folder first configured
# while MinGW-w64 was missing, which this step ran itself before.
stale=$(ctest --test-dir build/windows-i686 -N -R '^StaleFolderGivesAFreshFoldersZip$')
[[ $stale == *"Total Tests: 1"* ]] ||
  fail "the Windows tests hold no check of a stale build folder: $stale"

# The .exe was compiled as C++11, its target's dialect: the compile of
# main.cpp in the build folder's top, where the program is built (the
# tests, below it, compile it too, as C++17).
exe_compile=$(/usr/bin/python3 - build/windows-i686 <<'EOF'
import json
import os
import sys

build = os.path.realpath(sys.argv[1])
with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
    for entry in json.load(file):
        if (os.path.realpath(entry["directory"]) == build
                and os.path.basename(entry["file"]) == "main.cpp"):
            print(entry["command"])
EOF
)
cxx11_only "the Windows .exe" "$exe_compile"

zip=$(artifact zip build/windows-i686)
# Every entry carries the release time.
release_time=$(dpkg-parsechangelog -STimestamp)
zip_times=$(TZ=UTC zipinfo -T "$zip" | awk '$1 ~ /^-/ { print $7 }' | sort -u)
[[ $zip_times == "$(date -u -d "@$release_time" +%Y%m%d.%H%M%S)" ]] ||
  fail "the zip's times are $zip_times, not the release time"
entries=$(zipinfo -1 "$zip" | LC_ALL=C sort)
[[ $entries == $'LICENSE.txt\nREADME.txt\nTHIRD-PARTY-NOTICES.txt\nfeladat36.cmd\nfeladat36.exe\nmain.cpp' ]] ||
  fail "unexpected zip contents: $entries"
# What ships is what was tested: the zip's .exe is, byte for byte, the one
# that the workflow's tests ran on.
unzip -p "$zip" feladat36.exe | cmp - build/windows-i686/feladat36.exe ||
  fail "the zip's feladat36.exe is not the one the tests ran on"

mkdir "$CI_ARTIFACTS/zip"
cp "$zip" "$(artifact zip)"
