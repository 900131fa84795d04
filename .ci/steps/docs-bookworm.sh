#!/usr/bin/env bash
# The docs as a newcomer runs them on Debian 12, in one fresh bookworm root
# that holds nothing but the base system at the start. Root first builds
# main.cpp alone by the README's block, before anything else is installed.
# Then an ordinary user with sudo unpacks the source tarball and runs the
# README's blocks as written, each whole, from its install line to the
# Debian package's removal, and the program that main.cpp alone gave
# passes the whole-program tests; the same user then makes a release in a
# clone by CONTRIBUTING.md's lines, in a home of its own where git knows
# nobody, and runs a step of CI with sudo, by its lines. Root then shows that the package's test Build-Depends are the
# tests' alone, by their real absence: with GoogleTest, xmllint, strace and
# faketime removed, the build without the tests needs none of them, and with
# all but strace, or all but faketime, the build with the tests fails,
# saying why. Root installs every
# step's package list together, as the driver would on a fresh machine:
# each name is a Debian 12 package, and they install side by side. Root,
# last, finds no ~/.local/bin on its PATH until the README's line.
# packages: mmdebstrap git python3-markdown-it
# needs: tarball bookworm
# limit: 2700
# labels: docs
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

home=$CI_SCRATCH/newcomer
mkdir -p "$home/learner"
cp main.cpp "$home/learner/"
cp "$(artifact tarball)" "$home/"
git clone -q . "$home/clone"
export_line=$(readme_line 'export PATH=' | grep -o 'export PATH="[^`]*')
release=$(doc_block CONTRIBUTING.md Releases 1)
# The whole-program tests of CONTRIBUTING.md's block, on the learner's
# program instead of the installed one.
program_tests=$(doc_block CONTRIBUTING.md Layout 1 |
  sed 's|/usr/bin/feladat36|"$HOME/learner/feladat36"|')
[[ $program_tests == *'$HOME/learner/feladat36'* ]] ||
  fail "CONTRIBUTING.md's tests of a program name no /usr/bin/feladat36"

# The user's own lines, block by block; those of CI's own say what they
# check.
{
  doc_block README.md Source 1 | block_script source
  block_script files-before <<<'find . | LC_ALL=C sort >~/files-before'
  doc_block README.md 'Install, build and test' 1 | block_script build
  {
    echo "$program_tests"
    # They ran, on that program, not on one built of their own.
    echo "ctest --test-dir build/installed -L '^program\$' -N | grep 'Total Tests: [1-9]'"
    echo "ctest --test-dir build/installed -R '^BuildsNoProgramOfItsOwn\$' -N | grep -x 'Total Tests: 1'"
  } | block_script learner-tests
  doc_block README.md More 1 | block_script install
  # The shell that ran the install finds nothing; a new login does, and
  # this shell does after the README's line.
  block_script path <<EOF
(! command -v feladat36)
env -i HOME="\$HOME" bash -lc 'command -v feladat36'
$export_line
command -v feladat36
EOF
  doc_block README.md More 2 | block_script uninstall
  {
    readme_line 'rm -rf build' | grep -o 'rm -rf build'
    echo 'find . | LC_ALL=C sort | diff ~/files-before -'
  } | block_script as-unpacked
  doc_block README.md More 3 | block_script package
  {
    echo "feladat36 | tail -n 1 | grep -x 'A gyoztes: [0-6]'"
    readme_line 'sudo apt-get remove -y feladat36' |
      grep -o 'sudo apt-get remove -y feladat36'
    echo '(! command -v feladat36)'
  } | block_script package-removed
  block_script release-setup <<<'cd ~/clone'
  block_script release <<<"$release"
  # The release commit holds both files and leaves nothing behind, and
  # configure, which checks that the changelog names project()'s version,
  # passes.
  block_script released <<'EOF'
test -z "$(git status --porcelain)"
git show --format= --name-only HEAD | LC_ALL=C sort | diff <(printf "%s\n" CMakeLists.txt debian/changelog) -
cmake --preset default -DBUILD_TESTING=OFF
EOF
  # CONTRIBUTING.md's CI lines but the last, the whole CI: the user with
  # sudo lists the steps and runs one, which installs what it needs.
  doc_block CONTRIBUTING.md 'What CI runs' 1 | head -n 2 | block_script ci
} >"$home/user.sh"

# Root's own lines. CI's gates in the root are lib.sh's, from the clone.
{
  block_script learner-setup <<<'cd /root/newcomer/learner'
  doc_block README.md 'Build main.cpp alone' 1 | as_root | block_script learner
  block_script newcomer <<'EOF'
./feladat36 | tail -n 1 | grep -x 'A gyoztes: [0-6]'
apt-get update && apt-get install -y --no-install-recommends sudo
echo "127.0.1.1 $(hostname)" >>/etc/hosts
useradd --create-home --shell /bin/bash newcomer
echo 'newcomer ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/newcomer
cp -a /root/newcomer/. /home/newcomer/ && chown -R newcomer: /home/newcomer
su -l newcomer -c 'bash user.sh'
EOF
  block_script absence <<'EOF'
source /root/newcomer/clone/.ci/lib.sh
test_only=(faketime libgtest-dev libxml2-utils strace)
git clone -q /root/newcomer/clone /root/nocheck/feladat36
cd /root/nocheck/feladat36
# The tests' own packages gone; the Build-Depends without the tests bring
# none of them back.
apt-get purge -y --autoremove "${test_only[@]}"
apt-get build-dep -y --build-profiles=nocheck .
for package in "${test_only[@]}"; do if installed "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)"; then fail "$package is installed"; fi; done
dpkg-checkbuilddeps -P nocheck debian/control
must_fail "Build-Depends with the tests, on a system without their packages" "Unmet build dependencies: ${test_only[*]}" dpkg-checkbuilddeps debian/control
must_fail "a configure with the tests where GoogleTest is missing" "Could NOT find GTest" cmake -S . -B /root/gtest-missing
DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -us -uc -b -j4
# All but strace: -d, or dpkg-buildpackage would stop for want of it
# before the tests could say so.
apt-get build-dep -y .
apt-get purge -y strace
git clone -q /root/newcomer/clone /root/no-strace/feladat36
cd /root/no-strace/feladat36
must_fail "the package build where strace is missing" "OpensNoFile did not run" dpkg-buildpackage -us -uc -b -d -j4
# All but faketime, the same way.
apt-get build-dep -y .
apt-get purge -y faketime
git clone -q /root/newcomer/clone /root/no-faketime/feladat36
cd /root/no-faketime/feladat36
must_fail "the package build where faketime is missing" "FakedClockTest.ATieAtTheTopGoesToTheEarliest did not run: faketime is missing" dpkg-buildpackage -us -uc -b -d -j4
EOF
  block_script package-lists <<'EOF'
cd /root/newcomer/clone
mapfile -t packages < <(sed -n 's/^# packages: //p' .ci/steps/*.sh | tr ' ' '\n' | LC_ALL=C sort -u)
dpkg --add-architecture i386 && apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
bash .ci/run --list
EOF
  # Root's own login puts no ~/.local/bin on its PATH.
  {
    echo 'mkdir -p /root/.local/bin && cp /bin/true /root/.local/bin/feladat36'
    echo "(! su -l -c 'command -v feladat36')"
    printf 'echo %q >>/root/.profile\n' "$export_line"
    echo "su -l -c 'command -v feladat36'"
  } | block_script root-path
} >"$CI_SCRATCH/root.sh"
cat "$CI_SCRATCH/root.sh" "$home/user.sh"

# A run that stops before a block's end fails, though its script passed.
block_script early.sh <<<'exit 0' >"$CI_SCRATCH/early.sh"
mkdir "$CI_SCRATCH/empty"
must_fail "a run in a fresh root that stops early" "early.sh stopped before its end" \
  in_fresh_root bookworm "$CI_SCRATCH/empty" "$CI_SCRATCH/early.sh"

in_fresh_root bookworm "$home" "$CI_SCRATCH/root.sh" "$home/user.sh"
