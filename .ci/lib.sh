# shellcheck shell=bash
# What CI's steps share: sourced by each step, never run on its own.

fail() {
  echo "CI: $*" >&2
  exit 1
}

# A gate must close: runs a command that must fail, and fails the step when
# it passes, crashes, cannot be run (status 126 or 127, as a shell says of a
# command it cannot find or start), or fails without saying what it should.
must_fail() {
  local name=$1 expected=$2 said status=0
  shift 2
  echo "must fail: $name"
  said=$("$@" 2>&1) || status=$?
  if ((status == 0 || status == 126 || status == 127 || status > 128)); then
    echo "$said"
    case $status in
    0) fail "$name: passed, but must fail" ;;
    126 | 127) fail "$name: could not be run (status $status), but must fail" ;;
    *) fail "$name: crashed (status $status), but must fail" ;;
    esac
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

# The first line of CONTRIBUTING.md that holds TEXT, in its section headed
# SECTION when one is given. The text is read whole first: grep -m1 at the
# end of a pipe would stop sed halfway, which pipefail takes for a failure.
contributing_line() {
  local text=$1 section=${2:-} lines where=CONTRIBUTING.md
  lines=$(<CONTRIBUTING.md)
  if [[ -n $section ]]; then
    lines=$(sed -n "/^## $section/,/^## /p" <<<"$lines")
    where+="'s $section section"
  fi
  grep -m1 -F -- "$text" <<<"$lines" || fail "$where has no line with: $text"
}

# Whether dpkg-query's Status, "WANT FLAG STATE", says that the package is
# installed whole: not half-installed, unpacked, or gone but for its
# configuration files.
installed() {
  grep -qx '[a-z]* ok installed' <<<"$1"
}

project_version() {
  sed -n 's/^project(feladat36 VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt
}

# The path of the artifact KIND (tarball, deb or zip) in $CI_ARTIFACTS/KIND,
# where its maker leaves it, or in the folder given: the one place that
# names the artifacts' files. deb-log is the Debian package's build log,
# beside it in the artifact deb, named as debuild names it.
artifact() {
  local kind=$1 folder=${2:-$CI_ARTIFACTS/${1%-log}} version
  version=$(project_version)
  case $kind in
  tarball) echo "$folder/feladat36-$version.tar.gz" ;;
  deb) echo "$folder/feladat36_${version}_$(dpkg --print-architecture).deb" ;;
  deb-log) echo "$folder/feladat36_${version}_$(dpkg --print-architecture).build" ;;
  zip) echo "$folder/feladat36-$version-win32.zip" ;;
  *) fail "no artifact named $kind" ;;
  esac
}

# GCC's source, which the Windows build takes GCC's notices from: the
# package that CONTRIBUTING's Windows line installs, gcc-N-source for the
# version N of the MinGW-w64 compiler, named by that line's own words.
# Installed here when it is missing, which, as any install, needs root.
gcc_source() {
  local words package
  words=$(contributing_line '-source"' Windows | grep -o '"gcc-.*-source"') ||
    fail "CONTRIBUTING.md's Windows line names no gcc-N-source"
  package=$(bash -c "printf '%s' $words")
  echo "GCC's source: $package"
  ! installed "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" ||
    return 0
  ((EUID == 0)) || fail "$package is missing, and installing it needs root"
  apt-get -q -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
    "$package"
}

# Fails unless each compile that LINES record, one a line, asked for C++11,
# the dialect of the program's target: the same whatever else the compiler
# was told. WHAT names what was built.
cxx11_only() {
  local what=$1 lines=$2 other
  [[ -n $lines ]] || fail "$what: no compile of it is on record"
  if other=$(grep -v -e '-std=c++11\( \|$\)' <<<"$lines"); then
    fail "$what was not compiled as C++11: $other"
  fi
  echo "$what: compiled as C++11"
}

# Runs the shell script SCRIPT as root in a fresh Debian root of SUITE,
# with nothing but the base system, after copying it and the folder TREE
# into /root. The root is made in the step's scratch folder and goes when
# the script ends.
in_fresh_root() {
  local suite=$1 tree=$2 script=$3
  mkdir -p "$CI_SCRATCH/tmp"
  TMPDIR=$CI_SCRATCH/tmp mmdebstrap \
    --customize-hook="copy-in $tree $script /root" \
    --customize-hook="chroot \"\$1\" bash /root/${script##*/} </dev/null" \
    "$suite" /dev/null
}

# Runs a command with HOME set to the folder HOME and no XDG folders or Wine
# prefix of the caller's, so that whatever it writes for the user lands in
# HOME.
with_home() {
  local home=$1
  shift
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
    -u WINEPREFIX HOME="$home" "$@"
}

# The docs' lines are written for a user with sudo; root runs them without
# their sudo words, as the docs say. Reads lines, writes them for root.
as_root() {
  sed 's/\bsudo //g'
}

# A step that runs the docs' lines in a script of its own names them in
# its header, a "# runs:" line each, with a text that the line holds.
# marked_script writes a script named NAME of the lines LINE..., under
# set -e, each followed by a mark that it ran, and a mark of its end;
# ran_each then reads the run's output LOG and fails unless each script
# NAME reached its end and lines holding the promised texts of the step
# STEP ran in the order promised: a line dropped, skipped or never reached
# fails the step.
marked_script() {
  local name=$1 line
  shift
  echo 'set -euxo pipefail'
  for line; do
    # An empty line is a doc line that was not found.
    [[ -n $line ]] || fail "$name: an empty line, in: $*"
    printf '%s\n' "$line" "echo $(printf '%q' "CI ran: $line")"
  done
  echo "echo $(printf '%q' "CI ran: the end of $name")"
}

ran_each() {
  local step=$1 log=$2 name text promised marks=() i=0
  shift 2
  mapfile -t marks < <(grep '^CI ran: ' "$log")
  for name; do
    grep -qxF "CI ran: the end of $name" "$log" ||
      fail "$name stopped before its end"
  done
  promised=$(sed -n 's/^# runs: //p' "$step")
  [[ -n $promised ]] || fail "$step names no line that it runs"
  # In the order promised, so that a text promised twice must run twice.
  while IFS= read -r text; do
    while ((i < ${#marks[@]})) && [[ ${marks[i]} != *"$text"* ]]; do
      i=$((i + 1))
    done
    ((i < ${#marks[@]})) ||
      fail "no line that holds \"$text\" ran, after the lines promised before it"
    i=$((i + 1))
  done <<<"$promised"
}

# The whole-program tests of the preset PRESET, for the program PROGRAM
# only, as the autopkgtest runs them on the installed one: built in the
# folder BUILD, with a home of their own beside it, so that nothing of
# theirs (Wine's, say) lands in the caller's.
build_program_tests() {
  local preset=$1 program=$2 build=$3
  mkdir -p "$build.home"
  with_home "$build.home" cmake --preset "$preset" -B "$build" \
    -DFELADAT36_PROGRAM_UNDER_TEST="$program"
  with_home "$build.home" cmake --build "$build" --target feladat36_tests -j 4
  # A build that made a program of its own would test that one instead.
  local made
  for made in "$build/feladat36" "$build/feladat36.exe"; do
    [[ ! -e $made ]] || fail "the tests of $program built a program of their own: $made"
  done
}

# Fails unless every FakedClockTest case in the CTest JUnit file JUNIT, of
# the tests of BUILD, has the status STATUS: "run" where faketime sets the
# program's clock, "notrun" where the cases are skipped.
faked_clock_cases() {
  local junit=$1 status=$2 build=$3 all matched
  all=$(xmllint --xpath 'count(//testcase[starts-with(@name, "FakedClockTest.")])' "$junit")
  matched=$(xmllint --xpath "count(//testcase[starts-with(@name, \"FakedClockTest.\")][@status=\"$status\"])" "$junit")
  ((all > 0 && matched == all)) ||
    fail "on $build, $matched of the $all FakedClockTest cases are $status"
}

# Runs the tests that build_program_tests built in BUILD, with ctest's
# further ARGS; fails unless some ran and all passed.
run_program_tests() {
  local build=$1
  shift
  with_home "$build.home" ctest --test-dir "$build" -L '^program$' \
    --no-tests=error --output-on-failure -j 4 "$@"
}
