#!/usr/bin/env bash
# What a newcomer with sudo runs on Debian 12: in a fresh bookworm root that
# holds nothing but the base system and sudo, an ordinary user with sudo
# unpacks the source tarball and runs the README's lines as written, from
# its install line to the Debian package's removal; the Build-Depends must
# be complete. The same user then makes a release in a clone by
# CONTRIBUTING.md's lines, in a home of its own where git knows nobody.
# Root, last, finds no ~/.local/bin on its PATH until the README's line.
# runs: tar xzf feladat36-*.tar.gz
# runs: sudo apt-get install -y g++
# runs: build/default/feladat36
# runs: cmake --workflow --preset default
# runs: cmake --install build/default --prefix ~/.local
# runs: (! command -v feladat36)
# runs: bash -lc 'command -v feladat36'
# runs: export PATH=
# runs: -P cmake/uninstall.cmake
# runs: diff ~/files-before
# runs: sudo apt-get build-dep -y .
# runs: dpkg-buildpackage -us -uc
# runs: sudo apt-get install -y ../feladat36_*.deb
# runs: grep -x 'A gyoztes: [0-6]'
# runs: sudo apt-get remove -y feladat36
# runs: (! command -v feladat36)
# runs: --no-install-recommends devscripts git
# runs: git config --global user.name
# runs: sed -i 's/^project(feladat36 VERSION
# runs: dch --newversion
# runs: git commit
# runs: cmake --preset default -DBUILD_TESTING=OFF
# runs: >>/root/.profile
# packages: mmdebstrap git
# needs: tarball
# limit: 2400
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

version=$(project_version)
home=$CI_SCRATCH/newcomer
mkdir "$home"
cp "$(artifact tarball)" "$home/"
git clone -q . "$home/clone"
export_line=$(readme_line 'export PATH=' | grep -o 'export PATH="[^`]*')
dch_line=$(contributing_line 'dch --newversion' Releases)

user=(
  "$(readme_line 'tar xzf feladat36-')"
  'find . | LC_ALL=C sort >~/files-before'
  "$(readme_line 'sudo apt-get install -y g++')"
  "$(readme_line 'build/default/feladat36')"
  "$(readme_line 'cmake --workflow --preset default')"
  "$(readme_line 'cmake --install build/default --prefix ~/.local')"
  # The shell that ran the install finds nothing; a new login does.
  '(! command -v feladat36)'
  "env -i HOME=\"\$HOME\" bash -lc 'command -v feladat36'"
  "$export_line"
  'command -v feladat36'
  "$(readme_line '-P cmake/uninstall.cmake')"
  "$(readme_line 'rm -rf build' | grep -o 'rm -rf build')"
  'find . | LC_ALL=C sort | diff ~/files-before -'
  "$(readme_line 'sudo apt-get build-dep -y .')"
  "$(readme_line 'dpkg-buildpackage -us -uc')"
  "$(readme_line 'sudo apt-get install -y ../feladat36_*.deb')"
  "feladat36 | tail -n 1 | grep -x 'A gyoztes: [0-6]'"
  "$(readme_line 'sudo apt-get remove -y feladat36' |
    grep -o 'sudo apt-get remove -y feladat36')"
  '(! command -v feladat36)'
  'cd ~/clone'
  "$(contributing_line '--no-install-recommends devscripts' Releases)"
  "$(contributing_line 'git config --global' Releases)"
  "$(contributing_line "sed -i 's/^project(feladat36 VERSION" Releases)"
  "$dch_line"
  "$(contributing_line 'git commit' Releases)"
  'test -z "$(git status --porcelain)"'
  'git show --format= --name-only HEAD | LC_ALL=C sort | diff <(printf "%s\n" CMakeLists.txt debian/changelog) -'
  # Configure checks that the changelog names project()'s version.
  'cmake --preset default -DBUILD_TESTING=OFF'
)
marked_script user.sh "${user[@]}" >"$home/user.sh"

root=(
  'apt-get update && apt-get install -y --no-install-recommends sudo'
  # As a Debian install does, so that sudo finds the host's name.
  'echo "127.0.1.1 $(hostname)" >>/etc/hosts'
  'useradd --create-home --shell /bin/bash newcomer'
  "echo 'newcomer ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/newcomer"
  'cp -a /root/newcomer/. /home/newcomer/ && chown -R newcomer: /home/newcomer'
  "su -l newcomer -c 'bash user.sh'"
  # Root's own login puts no ~/.local/bin on its PATH.
  'mkdir -p /root/.local/bin && cp /bin/true /root/.local/bin/feladat36'
  "(! su -l -c 'command -v feladat36')"
  "echo $(printf '%q' "$export_line") >>/root/.profile"
  "su -l -c 'command -v feladat36'"
)
marked_script root.sh "${root[@]}" >"$CI_SCRATCH/root.sh"
cat "$home/user.sh" "$CI_SCRATCH/root.sh"

in_fresh_root bookworm "$home" "$CI_SCRATCH/root.sh" 2>&1 |
  tee "$CI_SCRATCH/run.log"
ran_each "$0" "$CI_SCRATCH/run.log" root.sh user.sh
