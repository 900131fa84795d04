# shellcheck shell=bash
# What CI's steps share: sourced by each step, never run on its own.

fail() {
  echo "CI: $*" >&2
  exit 1
}

# A gate must close: runs a command that must fail, and fails the step when
# it passes or fails without saying what it should.
must_fail() {
  local name=$1 expected=$2 said
  shift 2
  echo "must fail: $name"
  if said=$("$@" 2>&1); then
    echo "$said"
    fail "$name: passed, but must fail"
  fi
  if [[ $said != *"$expected"* ]]; then
    echo "$said"
    fail "$name: failed without saying \"$expected\""
  fi
  echo "  failed, saying: $expected"
}

# The first line of the README that holds TEXT: CI runs the README's own
# commands, not copies of them.
readme_line() {
  grep -m1 -F -- "$1" README.md || fail "README.md has no line with: $1"
}

project_version() {
  sed -n 's/^project(feladat36 VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt
}
