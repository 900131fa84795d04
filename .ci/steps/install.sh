#!/usr/bin/env bash
# The README's install into ~/.local and its removal, from a clone: the
# install is stripped, another build folder's install elsewhere in between
# changes nothing, and the removal leaves the home folder as it found it,
# with a space in the home folder's path, files of the user's in
# ~/.local/bin, an empty folder of the user's, and a file named like the
# part of the path before the space. A second home, with a newline in its
# path and no ~/.local, keeps nothing of the program. The same check fails
# the README's old removal and one that also takes a shared folder; the
# removal given the prefix with a trailing slash works alike, and the strip
# check fails an install without --strip. Last, CONTRIBUTING.md's block
# that tests a given program, on an installed one.
# packages: readme file git python3-markdown-it
# limit: 900
# labels: build
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

install_line=$(readme_line 'cmake --install build/default --prefix ~/.local')
removal_line=$(readme_line '-P cmake/uninstall.cmake')
source=$CI_SCRATCH/source
git clone -q . "$source"
# Another build folder of the clone's, installed elsewhere.
elsewhere=$CI_SCRATCH/elsewhere
cmake -S "$source" -B "$source/build/other" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$source/build/other" >/dev/null

# file calls a binary without a symbol table "stripped".
stripped() {
  local said
  said=$(file -b "$1")
  [[ $said == *", stripped"* ]] || fail "$1 is not stripped: $said"
}

# Every entry under FOLDER with its type, rights, size and name, one a line
# whatever the name holds.
listing() {
  local name about
  find "$1" -printf '%P\0%y %m %s\0' |
    while IFS= read -r -d '' name && IFS= read -r -d '' about; do
      printf '%q %s\n' "$name" "$about"
    done | LC_ALL=C sort
}

# In the clone, for the home folder HOME: the README's install, then
# REMOVAL. The folder USERS, which holds HOME, must end as it began.
install_and_remove() {
  local users=$1 home=$2 removal=$3 before after
  before=$(listing "$users")
  (cd "$source" && HOME=$home bash -c "$install_line") \
    >"$CI_SCRATCH/install.log" 2>&1 ||
    { cat "$CI_SCRATCH/install.log"; fail "the README's install failed"; }
  stripped "$home/.local/bin/feladat36"
  rm -rf "$elsewhere"
  cmake --install "$source/build/other" --prefix "$elsewhere" >/dev/null
  (cd "$source" && HOME=$home bash -c "$removal") || fail "the removal failed"
  after=$(listing "$users")
  [[ $after == "$before" ]] ||
    fail "the removal left the home folder changed:" \
      "$(diff <(echo "$before") <(echo "$after"))"
  [[ -x $elsewhere/bin/feladat36 ]] ||
    fail "the removal took the other build folder's install"
}

# In the folder USERS, a home folder that holds what a user may have
# there: tools of their own in ~/.local/bin, an empty
# ~/.local/share/man/man1, another program's documentation; and beside it
# a file named like its path's first word. Prints the home folder.
user_home() {
  local users=$1 home="$1/my user"
  mkdir -p "$home/.local/bin" "$home/.local/share/man/man1" \
    "$home/.local/share/doc/other"
  echo "a tool of the user's" >"$home/.local/bin/tool"
  echo "another tool" >"$home/.local/bin/feladat36-notes"
  echo "another program's notes" >"$home/.local/share/doc/other/README"
  echo "a file of the user's" >"$users/my"
  echo "$home"
}

home=$(user_home "$CI_SCRATCH/users")
echo "the README's install and removal, in $(printf '%q' "$home")"
install_and_remove "$CI_SCRATCH/users" "$home" "$removal_line"
must_fail "the strip check on an install without --strip" "is not stripped" \
  stripped "$elsewhere/bin/feladat36"

# The same, given the prefix as ~/.local/.
slash_removal=${removal_line/'$HOME/.local"'/'$HOME/.local/"'}
[[ $slash_removal != "$removal_line" ]] ||
  fail "the README's removal names no \$HOME/.local to add a slash to"
home=$(user_home "$CI_SCRATCH/slash")
echo "+ $slash_removal"
install_and_remove "$CI_SCRATCH/slash" "$home" "$slash_removal"

# A home folder with a newline in its path and no ~/.local yet: the
# folders that the install made and others may share stay, but nothing of
# the program does.
fresh_users=$CI_SCRATCH/fresh
fresh_home="$fresh_users/new"$'\n'"line home"
mkdir -p "$fresh_home"
echo "the README's install and removal, in $(printf '%q' "$fresh_home")"
(cd "$source" && HOME=$fresh_home bash -c "$install_line") >/dev/null ||
  fail "the README's install failed"
(cd "$source" && HOME=$fresh_home bash -c "$removal_line") ||
  fail "the removal failed"
left=$(find "$fresh_home" -not -type d -o -name '*feladat36*')
[[ -z $left ]] || fail "the removal left: $left"

# The same check on removals that take too much: the README's old line,
# which splits each path at its spaces, and one that also takes a shared
# folder of the user's.
home=$(user_home "$CI_SCRATCH/old")
must_fail "the README's old removal" "the removal left the home folder changed" \
  install_and_remove "$CI_SCRATCH/old" "$home" \
  'xargs rm -f < build/default/install_manifest.txt && rmdir --ignore-fail-on-non-empty ~/.local/share/doc/feladat36 ~/.local/share/doc ~/.local/share/man/man1 ~/.local/share/man ~/.local/share ~/.local/bin ~/.local'
home=$(user_home "$CI_SCRATCH/shared")
must_fail "a removal that takes a shared folder" \
  "the removal left the home folder changed" \
  install_and_remove "$CI_SCRATCH/shared" "$home" \
  "$removal_line && rmdir ~/.local/share/man/man1"

# CONTRIBUTING.md's block that tests a given program, on the one installed
# here instead of the README's build: the whole-program tests run, as many
# as the README's build holds, and all pass.
installed=$CI_SCRATCH/installed
cmake --install "$source/build/other" --prefix "$installed" >/dev/null
program='"$PWD/build/default/feladat36"'
block=$(doc_block CONTRIBUTING.md Layout 1)
[[ $block == *"$program"* ]] ||
  fail "CONTRIBUTING.md's block for a given program names no $program"
mapfile -t lines <<<"${block//"$program"/\"$installed/bin/feladat36\"}"
for line in "${lines[@]}"; do
  echo "+ $line"
  (cd "$source" && bash -c "$line") >"$CI_SCRATCH/installed.log" 2>&1 ||
    { cat "$CI_SCRATCH/installed.log"; fail "failed: $line"; }
done
count=$(ctest --test-dir "$source/build/default" -N -L '^program$' | sed -n 's/^Total Tests: //p')
# and BuildsNoProgramOfItsOwn, which only a build for a given program has.
count=$((count + 1))
grep -x "100% tests passed, 0 tests failed out of $count" "$CI_SCRATCH/installed.log" ||
  { cat "$CI_SCRATCH/installed.log"; fail "the whole-program tests of an installed program did not all run and pass, $count of them"; }
