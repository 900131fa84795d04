#!/usr/bin/env bash
# The source package, made by dpkg-buildpackage -S in a clone, in a git
# worktree of the commit, whose .git is a file, and in the unpacked source
# tarball, each holding what the builds of main.cpp alone leave (the
# README's one-line program, a .exe, g++'s a.out): it holds every file of
# the source but version control's own, and none of those leftovers, which
# stay where they were. With a stray file beside them, the build stops
# before packing and names it, and the file stays. Unpacked from the
# source package (dpkg-source -x), where nothing tells the source's files,
# the package builds whole, its tests included, and says that it did not
# check.
# packages: build-dep git
# needs: tarball
# limit: 600
# labels: debian release
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

version=$(project_version)
one_line=$(readme_line 'main.cpp -o feladat36')
leftovers=(feladat36 feladat36.exe a.out)

# The source package of the tree TREE, whose source's files are SOURCE (a
# list), with the leftovers beside them.
packs_source_alone() {
  local tree=$1 source=$2 packed expected file
  (cd "$tree" && bash -c "$one_line" && g++ main.cpp && cp feladat36 feladat36.exe)
  (cd "$tree" && dpkg-buildpackage -S -us -uc)
  packed=$(tar tJf "$tree/../feladat36_$version.tar.xz" |
    sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p' | LC_ALL=C sort)
  echo "the source package from $tree holds $(wc -l <<<"$packed") files"
  [[ -n $packed ]] || fail "the source package from $tree holds no file"
  # dpkg-source leaves version control's files out, as tar's --exclude-vcs.
  expected=$(cd "$tree" && tar -cvf /dev/null --exclude-vcs --no-recursion \
    --verbatim-files-from -T - <<<"$source" | LC_ALL=C sort)
  file=$(LC_ALL=C comm -23 <(echo "$packed") <(echo "$expected"))
  [[ -z $file ]] || fail "the source package from $tree holds: $file"
  file=$(LC_ALL=C comm -13 <(echo "$packed") <(echo "$expected"))
  [[ -z $file ]] || fail "the source package from $tree lacks: $file"
  for file in "${leftovers[@]}"; do
    [[ -f $tree/$file ]] || fail "the source package's build took away $file"
  done
}

# A stray file stops the build, which names it, before anything is packed.
stops_on_stray() {
  local tree=$1
  rm "$tree/../feladat36_$version".*
  echo "notes" >"$tree/notes.txt"
  must_fail "the source package from $tree with a stray file" \
    "would hold it:"$'\n'"  notes.txt" \
    bash -c 'cd "$1" && dpkg-buildpackage -S -us -uc' - "$tree"
  [[ -f $tree/notes.txt ]] || fail "the source package's build took away notes.txt"
  [[ ! -e $tree/../feladat36_$version.tar.xz ]] ||
    fail "the source package was packed with a stray file beside it"
}

clone=$CI_SCRATCH/clone/feladat36
git clone -q . "$clone"
packs_source_alone "$clone" "$(git -C "$clone" ls-files)"
# The source package unpacked (unsigned, so unchecked), as sbuild does,
# has nothing to tell the source by: its build, tests and all, goes on,
# and says that it did not check.
mkdir "$CI_SCRATCH/dsc"
dpkg-source --no-check -x "$clone/../feladat36_$version.dsc" "$CI_SCRATCH/dsc/feladat36"
log=$CI_SCRATCH/dsc/build.log
# A failure shows the build's log from its first error on.
(cd "$CI_SCRATCH/dsc/feladat36" && dpkg-buildpackage -us -uc) >"$log" 2>&1 ||
  { awk '/CMake Error|error:|\*\*\*/ { on = 1 } on && shown++ < 80' "$log"
    fail "the package does not build from the source package"; }
grep -q 'would take are not checked' "$log" ||
  fail "the unpacked source package's build does not say that it did not check"
grep -Ex '[1-9][0-9]* tests passed' "$log" ||
  fail "the package built from the source package ran no tests"
stops_on_stray "$clone"

# A worktree of the commit, where .git is a file.
worktree=$CI_SCRATCH/worktree/feladat36
git -C "$clone" worktree add -q --detach "$worktree"
[[ -f $worktree/.git ]] || fail "the worktree's .git is no file"
packs_source_alone "$worktree" "$(git -C "$worktree" ls-files)"
stops_on_stray "$worktree"

tar xzf "$(artifact tarball)" -C "$CI_SCRATCH"
unpacked=$CI_SCRATCH/feladat36-$version
[[ ! -e $unpacked/.git ]] || fail "the unpacked tarball is a git clone"
packs_source_alone "$unpacked" "$(tar tzf "$(artifact tarball)" |
  sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p')"
stops_on_stray "$unpacked"
