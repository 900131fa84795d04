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

# The path of the artifact KIND (tarball, deb, zip, or the base root of a
# suite, bookworm or trixie) in $CI_ARTIFACTS/KIND,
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
  bookworm | trixie) echo "$folder/$kind.tar.gz" ;;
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
# unpacked from the roots step's tarball, after copying it and the folder
# TREE into /root. The root goes when the script ends. The run's output,
# kept in the log $CI_SCRATCH/SCRIPT.log, must show that each block that
# block_script wrote into SCRIPT, or into the scripts INNER... in TREE that
# it runs, reached its end; and no error line of Wine's, which a newcomer
# would take for a failure: checked here, so that no run goes without it.
in_fresh_root() {
  local suite=$1 tree=$2 script=$3 log ends end
  shift 3
  log=$CI_SCRATCH/${script##*/}.log
  # The blocks' last lines, run here, say what the run must have said.
  ends=$(grep -h '^echo CI:\\ the\\ end\\ of\\ ' "$script" "$@" | bash)
  [[ -n $ends ]] || fail "${script##*/} holds no block of block_script's"
  mkdir -p "$CI_SCRATCH/tmp"
  # mmdebstrap makes /dev itself; the tarball's own is left out.
  TMPDIR=$CI_SCRATCH/tmp mmdebstrap --variant=custom --skip=update \
    --setup-hook="tar -C \"\$1\" --exclude='./dev/*' -xf $(artifact "$suite")" \
    --customize-hook="copy-in $tree $script /root" \
    --customize-hook="chroot \"\$1\" bash /root/${script##*/} </dev/null" \
    "$suite" /dev/null 2>&1 | tee "$log" ||
    fail "the run of ${script##*/} in a fresh $suite root failed"
  while IFS= read -r end; do
    grep -qxF "$end" "$log" || fail "${end#CI: the end of } stopped before its end"
  done <<<"$ends"
  ! grep -F 'XDG_RUNTIME_DIR is invalid' "$log" || fail "Wine printed an error in $log"
}

# A script named NAME of the shell lines on standard input, a code block of
# the docs as a reader copies it, say: run whole under set -euxo pipefail,
# and saying at its end that it reached it, which in_fresh_root checks.
# Each line runs through eval, whose status is the line's: set -e alone
# would let a line such as "a && b" pass when a fails. A command split over
# lines fails there, and so fails the script.
block_script() {
  local line
  echo 'set -euxo pipefail'
  while IFS= read -r line; do
    printf 'eval %q\n' "$line"
  done
  echo "echo $(printf '%q' "CI: the end of $1")"
}

# The code block number N (from 1) in the section of the Markdown file
# FILE headed HEADING, as a reader copies it: the blocks found by a
# Markdown parser, so that a block in a list comes without its indent.
doc_block() {
  /usr/bin/python3 - "$@" <<'EOF' || fail "$1 has no code block $3 under \"$2\""
import sys
from markdown_it import MarkdownIt

path, heading, number = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(path, encoding="utf-8") as text:
    tokens = MarkdownIt().parse(text.read())
level, blocks = None, []
for token, after in zip(tokens, tokens[1:] + [None]):
    if token.type == "heading_open":
        if level and token.tag <= level:
            break
        if after.content == heading:
            level = token.tag
    elif level and token.type == "fence":
        blocks.append(token.content)
if len(blocks) < number:
    sys.exit(1)
sys.stdout.write(blocks[number - 1])
EOF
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

# The environment that the tests run Wine in, as tests/wine.cmake gives it,
# with its prefix, home and runtime folder in FOLDER: NAME=VALUE, one a
# line, for env, so that every Wine that CI starts runs as the tests' does.
wine_environment() {
  cmake -DFOLDER="$1" -P tests/wine.cmake
}

# The docs' lines are written for a user with sudo; root runs them without
# their sudo words, as the docs say. Reads lines, writes them for root.
as_root() {
  sed 's/\bsudo //g'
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
