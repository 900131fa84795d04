#!/usr/bin/env bash
# The installed package tested the Debian way, from the source tarball, in
# a fresh Debian root of the step's own that has none of the test's
# Depends: autopkgtest must install them from debian/tests/control, so a
# Depends that misses one fails here.
# packages: autopkgtest mmdebstrap python3-debian
# needs: deb tarball
# limit: 1500
# unshare: the testbed's mounts, in a mount namespace
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

tarball=$(artifact tarball)
deb=$(artifact deb)
[[ -f $tarball ]] || fail "no source tarball at $tarball"
[[ -f $deb ]] || fail "no package at $deb"
tar -xzf "$tarball" -C "$CI_SCRATCH"
source_tree=$CI_SCRATCH/feladat36-$(project_version)
[[ -f $source_tree/debian/tests/control ]] ||
  fail "the tarball holds no debian/tests/control"

# The packages that the tests ask for by name; "@" is the package itself.
# Debian's python3 has python3-debian.
names=$(/usr/bin/python3 - "$source_tree/debian/tests/control" <<'EOF'
import sys
from debian.deb822 import Deb822, PkgRelation

with open(sys.argv[1], encoding="utf-8") as control:
    for test in Deb822.iter_paragraphs(control):
        named = [relation for relation in test.get("Depends", "").split(",")
                 if not relation.strip().startswith("@")]
        for group in PkgRelation.parse_relations(",".join(named)):
            for alternative in group:
                print(alternative["name"])
EOF
)
mapfile -t depends <<<"$names"
[[ -n $names ]] || fail "debian/tests/control names no package"

# apt-utils is autopkgtest's own: it makes an archive of the package.
root=$CI_SCRATCH/testbed
mmdebstrap --variant=apt --skip=cleanup/apt/lists --include=apt-utils \
  bookworm "$root"
# autopkgtest installs the Depends with the root's apt, from the network.
cp /etc/resolv.conf "$root/etc/resolv.conf"
for package in "${depends[@]}"; do
  if chroot "$root" dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null |
    grep -qx 'install ok installed'; then
    fail "the fresh root already has $package, which the tests depend on"
  fi
done
echo "the fresh root has none of: ${depends[*]}"

# autopkgtest and its chroot server run the testbed's commands with their
# own environment, whose TMPDIR names a folder of the host: the testbed gets
# a folder of that name of its own.
install -d -m 1777 "$root${TMPDIR:-/tmp}"

# The root's /proc and /dev/pts are mounted in a mount namespace of the
# step's own, so they go when it ends.
in_testbed() {
  set -euo pipefail
  local root=$1
  shift
  mount -t proc proc "$root/proc"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  autopkgtest "$@" -- chroot "$root"
}
export -f in_testbed
results=$CI_SCRATCH/results
status=0
unshare --mount --propagation private bash -c 'in_testbed "$@"' in_testbed \
  "$root" --output-dir "$results" "$deb" "$source_tree" || status=$?
summary=$(cat "$results/summary" 2>/dev/null || true)
# What the test said on stderr, which autopkgtest keeps in its own file, and
# the end of autopkgtest's log, which says what broke when the testbed did.
if ((status != 0)); then
  cat "$results"/*-stderr 2>/dev/null || true
  echo "the end of autopkgtest's log:"
  tail -n 25 "$results/log" 2>/dev/null || true
fi
((status == 0)) || fail "autopkgtest ended with status $status: $summary"
grep -qx 'installed-program *PASS' <<<"$summary" ||
  fail "autopkgtest did not pass installed-program: $summary"
