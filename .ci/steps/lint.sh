#!/usr/bin/env bash
# The formatting of the C++ files and of debian/, shellcheck on every shell
# script, and a changelog entry that is not dated after its commit.
# packages: clang-format shellcheck devscripts dpkg-dev git
# limit: 300
set -euo pipefail
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# The command CONTRIBUTING.md gives for the formatting alone.
format_line=$(grep -m1 -F -- 'clang-format --dry-run' CONTRIBUTING.md) ||
  fail "CONTRIBUTING.md has no formatting command"
echo "+ $format_line"
bash -c "set -o pipefail; $format_line"

# --dry-run exits 0 even when it would change a file: its words tell.
echo "wrap-and-sort"
changed=$(wrap-and-sort -ast --dry-run)
[[ -z $changed ]] || fail "wrap-and-sort -ast would change: $changed"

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
# after the commit that wrote it: files newer than the release time would
# keep their own times in the package.
echo "changelog date"
changelog_time=$(dpkg-parsechangelog -STimestamp)
commit_time=$(git log -1 --format=%ct -- debian/changelog)
((changelog_time <= commit_time)) ||
  fail "the top changelog entry is dated $(date -u -d "@$changelog_time")," \
    "after its commit of $(date -u -d "@$commit_time")"
