#!/usr/bin/env bash
# The source tarball, made by the dist target from an untidy clone and from
# a git worktree, whose .git is a file: exactly the commit's files and
# their list (debian/source-files, for the Debian package's clean), the same
# bytes from both, and from the clone reached through a symbolic link. And
# wherever the target refuses (outside a clone, without git, inside another
# repository, when git archive fails) it fails, says what it needs and
# nothing it does not (install git, where git is there), and leaves no
# file: the check of that is shown to fail a script that keeps the old one.
# packages: g++ make cmake dpkg-dev git
# makes: tarball
# limit: 600
# labels: release
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

version=$(project_version)
name=feladat36-$version
[[ -n $version ]] || fail "no project version in CMakeLists.txt"

git clone -q . "$CI_SCRATCH/clone"
touch "$CI_SCRATCH/clone/notes.txt"
mkdir "$CI_SCRATCH/clone/cmake-build-debug"
touch "$CI_SCRATCH/clone/cmake-build-debug/CMakeCache.txt"
echo "an edit not committed" >>"$CI_SCRATCH/clone/README.md"
git -C "$CI_SCRATCH/clone" worktree add -q "$CI_SCRATCH/worktree"

configure() {
  cmake -S "$1" --preset default -B "$1/build/default" -DBUILD_TESTING=OFF \
    >"$CI_SCRATCH/configure.log" 2>&1 ||
    { cat "$CI_SCRATCH/configure.log"; fail "configuring $1 failed"; }
}
dist() {
  cmake --build "$1/build/default" --target dist
}

for tree in clone worktree; do
  echo "source tarball from a $tree"
  configure "$CI_SCRATCH/$tree"
  dist "$CI_SCRATCH/$tree"
  tarball=$(artifact tarball "$CI_SCRATCH/$tree/build/default")
  diff <(tar tzf "$tarball" | sed -n "s|^$name/||p" |
    grep -v -e '/$' -e '^$' | LC_ALL=C sort) \
    <({ git ls-files && echo debian/source-files; } | LC_ALL=C sort) ||
    fail "the tarball from a $tree is not the commit's files"
  tar xzOf "$tarball" "$name/README.md" | cmp - README.md ||
    fail "the tarball from a $tree holds an edit that was not committed"
done
tarball=$(artifact tarball "$CI_SCRATCH/clone/build/default")
cmp "$tarball" "$(artifact tarball "$CI_SCRATCH/worktree/build/default")" ||
  fail "a clone and a worktree gave other tarballs"
echo "source tarball from the clone through a symbolic link"
ln -s clone "$CI_SCRATCH/link"
cmake -S "$CI_SCRATCH/link" -B "$CI_SCRATCH/link/build/linked" \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$CI_SCRATCH/link/build/linked" --target dist
cmp "$tarball" "$(artifact tarball "$CI_SCRATCH/link/build/linked")" ||
  fail "the clone through a symbolic link gave another tarball"
mkdir -p "$CI_ARTIFACTS/tarball"
cp "$tarball" "$(artifact tarball)"
tarball=$(artifact tarball)

# A command's output on one line, and its status: CMake wraps its messages.
one_line() {
  local said status=0
  said=$("$@" 2>&1) || status=$?
  tr -s ' \n' '  ' <<<"$said"
  return "$status"
}
# Each refusal: the target stops with an error that says SAYS and not
# UNSAID, warns of nothing (a refusal turned into a warning would run on),
# and leaves no tarball in TREE's build folder, where an older one may lie.
# What comes after TREE is put before the build command (an env, say).
refuses() {
  local case=$1 says=$2 unsaid=$3 tree=$4 said left
  shift 4
  echo "must refuse: the tarball $case"
  if said=$(one_line "$@" cmake --build "$tree/build/default" --target dist); then
    echo "$said"
    fail "the tarball $case: made, but must fail"
  fi
  if [[ $said != *"$says"* || $said == *"$unsaid"* ||
    $said == *"CMake Warning"* ]]; then
    echo "$said"
    fail "the tarball $case: failed without saying \"$says\"," \
      "or saying \"$unsaid\", or warned"
  fi
  left=$(artifact tarball "$tree/build/default")
  [[ ! -e $left ]] || fail "the tarball $case: it left ${left##*/}"
  echo "  failed, saying: $says"
}
unpack() {
  mkdir -p "$1"
  tar xzf "$tarball" -C "$1" --strip-components=1
  configure "$1"
}

# The unpacked tarball, with git kept from looking above the scratch folder.
unpack "$CI_SCRATCH/unpacked"
refuses "outside a git clone" "is not a git clone. The source tarball is made by git from a git clone of feladat36: run this in a clone" \
  "install git" "$CI_SCRATCH/unpacked" env GIT_CEILING_DIRECTORIES="$CI_SCRATCH"

# The clone, whose tarball from above must go, with a PATH that has make
# but no git.
mkdir "$CI_SCRATCH/no-git"
ln -s "$(command -v make)" "$(command -v cmake)" "$CI_SCRATCH/no-git/"
refuses "without git" "git is not installed. The source tarball is made by git from a git clone of feladat36: install git (apt-get install -y git)" \
  "is not a git clone" "$CI_SCRATCH/clone" env PATH="$CI_SCRATCH/no-git"

# A copy inside another repository, with a commit that git would pack.
git init -q "$CI_SCRATCH/other"
git -C "$CI_SCRATCH/other" -c user.name=CI -c user.email=ci@localhost \
  commit -q --allow-empty -m "another project"
unpack "$CI_SCRATCH/other/feladat36"
refuses "inside another repository" "is not a git clone of its own but lies in the repository" \
  "install git" "$CI_SCRATCH/other/feladat36"

# A repository of its own with no commit, which git archive cannot pack.
unpack "$CI_SCRATCH/no-commit"
git init -q "$CI_SCRATCH/no-commit"
refuses "when git archive fails" "git archive could not pack the commit" \
  "install git" "$CI_SCRATCH/no-commit" env GIT_CEILING_DIRECTORIES="$CI_SCRATCH"

# The check of what a refusal leaves, on a dist script that keeps the older
# tarball.
unpack "$CI_SCRATCH/keeps-old"
grep -qx 'file(REMOVE ${OUT})' "$CI_SCRATCH/keeps-old/cmake/dist.cmake" ||
  fail "cmake/dist.cmake has no file(REMOVE \${OUT}) to take out"
sed -i '/^file(REMOVE \${OUT})$/d' "$CI_SCRATCH/keeps-old/cmake/dist.cmake"
touch "$(artifact tarball "$CI_SCRATCH/keeps-old/build/default")"
must_fail "the check of what a refusal leaves" "it left $name.tar.gz" \
  refuses "outside a git clone, keeping the older one" "is not a git clone" \
  "install git" "$CI_SCRATCH/keeps-old" env GIT_CEILING_DIRECTORIES="$CI_SCRATCH"
