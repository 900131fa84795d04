#!/usr/bin/env bash
# The formatting of the C++ files, by CONTRIBUTING's line, which must fail
# without git, and of debian/, as Debian 12's and 13's wrap-and-sort -ast
# both leave it; shellcheck on every shell script; debian/copyright saying
# what LICENSE says; and a changelog entry that is not dated after its
# commit.
# packages: clang-format shellcheck devscripts dpkg-dev git python3-debian
# limit: 300
# labels: debian
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# The command CONTRIBUTING.md gives for the formatting alone.
format_line=$(contributing_line 'clang-format --dry-run' Formatting)
echo "+ $format_line"
bash -c "$format_line"
# Without git there is no file list, which must fail, not check nothing.
# The line then ends with the shell's 127 for a missing command, which
# must_fail keeps for a gate it cannot start, so any failure becomes 1.
mkdir "$CI_SCRATCH/no-git"
ln -s "$(command -v bash)" "$(command -v xargs)" "$(command -v clang-format)" \
  "$CI_SCRATCH/no-git/"
must_fail "the formatting check without git" "git: command not found" \
  env PATH="$CI_SCRATCH/no-git" bash -c "$format_line || exit 1"

# --dry-run exits 0 even when it would change a file: its words tell.
# Debian 13's wrap-and-sort puts debhelper-compat and dpkg-dev first and
# wraps every field of debian/tests/control, Debian 12's sorts by name
# alone: debian/ is kept in a form that both leave as it is, so the message
# says which one objects. It is shown to fail a copy whose test Depends are
# out of order.
devscripts=$(dpkg-query -W -f='${Version}' devscripts)
echo "wrap-and-sort of devscripts $devscripts, on $(. /etc/os-release && echo "$PRETTY_NAME")"
sorted() {
  local changed
  changed=$(cd "$1" && wrap-and-sort -ast --dry-run)
  [[ -z $changed ]] ||
    fail "wrap-and-sort -ast of devscripts $devscripts would change: ${changed//$'\n'/ }"
}
sorted .
mkdir -p "$CI_SCRATCH/unsorted/debian/tests"
cp debian/control "$CI_SCRATCH/unsorted/debian/"
sed '/^Depends:$/a\ zlib1g,' debian/tests/control \
  >"$CI_SCRATCH/unsorted/debian/tests/control"
must_fail "wrap-and-sort on test Depends out of order" \
  "would change: --- Dry run, these files would be modified --- debian/tests/control" \
  sorted "$CI_SCRATCH/unsorted"

echo "shellcheck"
# A shell script by its name or by the interpreter its first line names.
scripts=()
while IFS= read -r -d '' file; do
  if [[ $file == *.sh ]] || head -n 1 "$file" | grep -Eq '^#!.*[/ ](ba|da)?sh$'; then
    scripts+=("$file")
  fi
done < <(git ls-files -z)
printf '  %s\n' "${scripts[@]}"
shellcheck --external-sources "${scripts[@]}"

# The release time is the top changelog entry's date, which must not lie
# after the commit that wrote it: dpkg-deb sets only the files newer than
# the release time to it, so files checked out before that time would keep
# their own times in the package.
echo "changelog date"
changelog_time=$(dpkg-parsechangelog -STimestamp)
commit_time=$(git log -1 --format=%ct -- debian/changelog)
((changelog_time <= commit_time)) ||
  fail "the top changelog entry is dated $(date -u -d "@$changelog_time")," \
    "after its commit of $(date -u -d "@$commit_time")"

# debian/copyright, read by python3-debian (Debian's python3 has it), must
# give the project's own files LICENSE's holder and text.
echo "debian/copyright and LICENSE"
/usr/bin/python3 - <<'EOF'
import re
import sys

from debian.copyright import Copyright

with open("LICENSE", encoding="utf-8") as f:
    license_file = f.read()
holder = re.search(r"^Copyright \(c\) (.+)$", license_file, re.MULTILINE)
body = license_file[license_file.index("Permission"):].strip()
with open("debian/copyright", encoding="utf-8") as f:
    copyright = Copyright(f, strict=True)
own = copyright.find_files_paragraph("main.cpp")
problems = []
if not holder or holder[1] not in own.copyright.splitlines():
    problems.append("the stanza of main.cpp does not name LICENSE's holder")
text = own.license.text or next(
    (paragraph.license.text for paragraph in copyright.all_license_paragraphs()
     if paragraph.license.synopsis == own.license.synopsis), "")
if text.strip() != body:
    problems.append(f"the {own.license.synopsis} text is not LICENSE's")
for problem in problems:
    print(f"debian/copyright: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
