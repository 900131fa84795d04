#!/usr/bin/env bash
# The docs as a newcomer runs them on Debian 12, in one fresh bookworm root
# that holds nothing but the base system at the start. Root first builds
# main.cpp alone by the README's block, before anything else is installed.
# Then an ordinary user with sudo unpacks the source tarball and runs the
# README's blocks as written, each whole, from its install line to the
# Debian package's removal, the teacher's check of main.cpp among them,
# whose judge leaves nothing in the source folder outside build: the
# tests that set the program's clock must have run, not been skipped, so
# the install line must bring faketime, and the removal must take the
# program, which a fixture README whose removal
# removes nothing shows failing. The program that main.cpp alone gave
# passes the whole-program tests, by CONTRIBUTING.md's block for a given
# program, which then runs as written, in its place after the README; each
# of those test runs must find every whole-program test of the README's
# build. The same user then makes a release in a clone by CONTRIBUTING.md's
# lines, in a home of its own where git knows nobody, makes the source
# tarball of it by the README's line, and runs a step of CI with sudo, by
# its lines, which installs what that step needs. Root then shows that the
# package's test Build-Depends are the tests' alone, by their real
# absence: with GoogleTest, xmllint, strace and faketime removed, the
# build without the tests needs none of them, and with all but strace, or
# all but faketime, the build with the tests fails, saying why. Root, last, finds no ~/.local/bin on its PATH
# until the README's line. Each block that .ci/doc-blocks names for this
# step must be among those run, and the registry must name every block of
# the docs: both are shown failing where they must.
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
given=$(doc_block CONTRIBUTING.md Layout 1)
# The same block on the learner's program instead of the build's own.
program='"$PWD/build/default/feladat36"'
learner_tests=${given//"$program"/'"$HOME/learner/feladat36"'}
[[ $learner_tests != "$given" ]] ||
  fail "CONTRIBUTING.md's tests of a given program name no $program"

# The lines that, after a run of CONTRIBUTING.md's block for a given
# program, fail unless its build in build/given holds as many
# whole-program tests as the README's build held.
as_many_tests='count=$(ctest --test-dir build/given -N -L "^program\$" -E "^BuildsNoProgramOfItsOwn\$" | sed -n "s/^Total Tests: //p")
test "$count" = "$(cat ~/program-tests)" || { echo "CI: the build for a given program holds $count whole-program tests, the README'"'"'s build $(cat ~/program-tests)"; exit 1; }'

# The lines of the README's package removal, as the README FILE gives it,
# and the check that the program went with it.
removal_lines() {
  local removal
  removal=$(grep -m1 -o 'sudo apt-get remove [^`]*' "$1") ||
    fail "$1 gives no package removal"
  printf '%s\n' "feladat36 | tail -n 1 | grep -x 'A gyoztes: [0-6]'" "$removal" \
    'source .ci/lib.sh' 'gone_from_path feladat36'
}
# A README whose removal removes nothing.
sed 's/sudo apt-get remove -y feladat36/sudo apt-get remove -y --simulate feladat36/' \
  README.md >"$CI_SCRATCH/README-kept.md"
removal_lines "$CI_SCRATCH/README-kept.md" | block_script removal-kept >"$home/removal-kept.sh"

# The user's own lines, block by block; those of CI's own say what they
# check.
{
  doc_block README.md Source 1 | block_script source
  block_script files-before <<<'find . | LC_ALL=C sort >~/files-before'
  doc_block README.md 'Install, build and test' 1 | block_script build
  {
    faked_clock_run
    echo "ctest --test-dir build/default -N -L '^program\$' | sed -n 's/^Total Tests: //p' >~/program-tests"
  } | block_script build-tests
  doc_block README.md "Check a learner's program" 1 | block_script teacher
  {
    echo "$learner_tests"
    echo "$as_many_tests"
    # They ran on that program, not on one built of their own.
    echo "ctest --test-dir build/given -R '^BuildsNoProgramOfItsOwn\$' -N | grep -x 'Total Tests: 1'"
  } | block_script learner-tests
  doc_block README.md More 1 | block_script install
  # The shell that ran the install finds nothing; a new login does, and
  # this shell does after the README's line.
  block_script path <<EOF
source .ci/lib.sh && gone_from_path feladat36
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
  # The package's Build-Depends brought xmllint.
  faked_clock_ran | block_script faked-clock-ran
  {
    echo 'source .ci/lib.sh'
    echo 'must_fail "the removal of a README whose removal removes nothing" "feladat36 is still on PATH" bash ~/removal-kept.sh'
  } | block_script removal-kept-fails
  removal_lines README.md | block_script package-removed
  # CONTRIBUTING.md's block for a given program, in its place after the
  # README, which took the package and the build folders.
  {
    echo "$given"
    echo "$as_many_tests"
  } | block_script given-program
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
  doc_block README.md More 5 | block_script dist
  # The tarball of the release commit, with its version.
  block_script dist-made <<'EOF'
source .ci/lib.sh && version=$(project_version)
tar -xOzf "build/default/feladat36-$version.tar.gz" "feladat36-$version/CMakeLists.txt" | grep -q "^project(feladat36 VERSION $version "
EOF
  # CONTRIBUTING.md's CI lines but the last, the whole CI: the user with
  # sudo lists the steps and runs one, which installs what it needs.
  doc_block CONTRIBUTING.md 'What CI runs' 1 | sed '$d' | block_script ci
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
  # Root's own login puts no ~/.local/bin on its PATH.
  {
    echo 'mkdir -p /root/.local/bin && cp /bin/true /root/.local/bin/feladat36'
    echo "(! su -l -c 'command -v feladat36')"
    printf 'echo %q >>/root/.profile\n' "$export_line"
    echo "su -l -c 'command -v feladat36'"
  } | block_script root-path
} >"$CI_SCRATCH/root.sh"
cat "$CI_SCRATCH/root.sh" "$home/user.sh" "$home/removal-kept.sh"

# The registry of the docs' blocks and this step's blocks agree: then a
# block added to a document, a line of the registry whose block is gone,
# and a block that this step no longer runs each fail.
doc_blocks_ran docs-bookworm
mkdir "$CI_SCRATCH/docs"
cp README.md CONTRIBUTING.md "$CI_SCRATCH/docs/"
printf '\n## Another section\n\n```\nfeladat36\n```\n' >>"$CI_SCRATCH/docs/README.md"
must_fail "the registry of the docs' blocks, on a README with a block more" \
  "README.md's block 1 under \"Another section\" is in no line of .ci/doc-blocks" \
  doc_blocks_agree .ci/doc-blocks "$CI_SCRATCH/docs"
{
  cat .ci/doc-blocks
  echo 'README.md | Source | 2 | docs-bookworm |'
} >"$CI_SCRATCH/doc-blocks"
must_fail "the registry of the docs' blocks, with a line of a block that is not there" \
  "names README.md's block 2 under \"Source\", which README.md does not have" \
  doc_blocks_agree "$CI_SCRATCH/doc-blocks" .
{
  cat .ci/doc-blocks
  echo 'README.md | Source | 1 | lint |'
} >"$CI_SCRATCH/doc-blocks"
must_fail "the registry of the docs' blocks, naming a step that checks none" \
  "nothing checks that lint runs the blocks named for it" \
  doc_blocks_agree "$CI_SCRATCH/doc-blocks" .
grep -vxF 'CONTRIBUTING.md|Releases|1' "$CI_SCRATCH/doc-blocks.taken" >"$CI_SCRATCH/fewer.taken"
must_fail "the check of this step's blocks, on a run without CONTRIBUTING.md's release block" \
  "docs-bookworm does not run CONTRIBUTING.md's block 1 under \"Releases\"" \
  doc_blocks_ran docs-bookworm "$CI_SCRATCH/fewer.taken"

# A run that stops before a block's end fails, though its script passed.
block_script early.sh <<<'exit 0' >"$CI_SCRATCH/early.sh"
mkdir "$CI_SCRATCH/empty"
must_fail "a run in a fresh root that stops early" "early.sh stopped before its end" \
  in_fresh_root bookworm "$CI_SCRATCH/empty" "$CI_SCRATCH/early.sh"

in_fresh_root bookworm "$home" "$CI_SCRATCH/root.sh" "$home/user.sh"
