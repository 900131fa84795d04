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
# commands, not copies of them (and installs its packages by the word
# readme, see .ci/CMakeLists.txt).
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
# .ci/run installs it for the steps whose packages line names gcc-source.
gcc_source_package() {
  local words
  words=$(contributing_line '-source"' Windows | grep -o '"gcc-.*-source"') ||
    fail "CONTRIBUTING.md's Windows line names no gcc-N-source"
  bash -c "printf '%s\n' $words"
}

# Fails unless GCC's source is installed.
gcc_source() {
  local package
  package=$(gcc_source_package)
  echo "GCC's source: $package"
  installed "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" ||
    fail "$package is missing: .ci/run installs it for a step that names" \
      "gcc-source on its packages line"
}

# The packages of debian/control's Build-Depends, -Arch and -Indep that a
# build on this machine's architecture with no build profile takes, the
# first of each set of alternatives, and build-essential: what apt-get
# build-dep installs. Architectures are matched by name, not wildcard. A
# virtual one, debhelper-compat, is named as it is: apt-get install takes
# its one provider.
build_depends() {
  /usr/bin/python3 - <<'EOF' || fail "python3-debian cannot read debian/control"
import logging
import subprocess
from debian.deb822 import Deb822, PkgRelation

# The empty relation after a last comma is no package: not worth a word.
logging.disable(logging.WARNING)

with open("debian/control", encoding="utf-8") as control:
    source = next(Deb822.iter_paragraphs(control))
host = subprocess.run(["dpkg", "--print-architecture"], check=True,
                      capture_output=True, text=True).stdout.strip()
print("build-essential")
for field in ("Build-Depends", "Build-Depends-Arch", "Build-Depends-Indep"):
    for alternatives in PkgRelation.parse_relations(source.get(field, "")):
        first = alternatives[0]
        if not first.get("name"):
            continue
        # With no profile on, a set of restrictions holds when all of its
        # terms are negated, as in <!nocheck>; one set of them must hold.
        sets = first.get("restrictions") or [[]]
        arches = first.get("arch") or []
        named = any(arch.arch == host for arch in arches)
        if arches and named != arches[0].enabled:
            continue
        if any(all(not term.enabled for term in terms) for terms in sets):
            arch = first.get("archqual")
            print(first["name"] + (":" + arch if arch else ""))
EOF
}

# Fails unless GCC compiled the program FILE, by the compilers that its
# .comment section names: a Clang build names Clang, and GCC as well, for
# the C runtime's start files.
built_by_gcc() {
  local comment
  comment=$(readelf -p .comment "$1")
  [[ $comment == *"GCC: "* && $comment != *"clang version"* ]] ||
    fail "$1 was not built by GCC: $comment"
  echo "$1: built by GCC"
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
# First, the blocks of the docs that the calling step took must be those
# that .ci/doc-blocks names for it (doc_blocks_ran).
in_fresh_root() {
  local suite=$1 tree=$2 script=$3 log ends end
  shift 3
  doc_blocks_ran "$(basename "$0" .sh)"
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

# The code blocks of Markdown files, found by a Markdown parser, so that a
# block in a list comes without its indent; the one reader of the docs'
# blocks. A block's address is the heading just above it and its number
# under that heading, from 1.
#   markdown_blocks list FILE...: the address of each block, FILE|HEADING|N
#     a line; two headings of one name that both hold blocks are refused
#   markdown_blocks block FILE HEADING N TAKEN: the Nth block in the section
#     headed HEADING, subsections included, as a reader copies it; its
#     address is added to the file TAKEN
markdown_blocks() {
  /usr/bin/python3 - "$@" <<'EOF'
import sys
from markdown_it import MarkdownIt


def blocks(path):
    """Each block of the file: the headings it is under, outermost first,
    as (level, token index, text), its text and its number under the
    nearest one."""
    with open(path, encoding="utf-8") as text:
        tokens = MarkdownIt().parse(text.read())
    under, found, counts = [], [], {}
    for index, token in enumerate(tokens):
        if token.type == "heading_open":
            level = int(token.tag[1:])
            while under and under[-1][0] >= level:
                under.pop()
            under.append((level, index, tokens[index + 1].content))
        elif token.type in ("fence", "code_block"):
            if not under:
                sys.exit(f"{path}: a code block under no heading")
            nearest = under[-1][1]
            counts[nearest] = counts.get(nearest, 0) + 1
            found.append((list(under), token.content, counts[nearest]))
    return found


if sys.argv[1] == "list":
    for path in sys.argv[2:]:
        holders = {}
        for under, _, number in blocks(path):
            holders.setdefault(under[-1][2], set()).add(under[-1][1])
            print(f"{path}|{under[-1][2]}|{number}")
        for heading, indexes in holders.items():
            if len(indexes) > 1:
                sys.exit(f'{path}: two headings "{heading}" hold code blocks')
else:
    path, heading, number, taken = sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
    found = blocks(path)
    section = [
        (under, text, n)
        for under, text, n in found
        if any(h[2] == heading for h in under)
    ]
    # The first heading of that name, as a reader finds it.
    if section:
        first = min(h[1] for under, _, _ in section for h in under if h[2] == heading)
        section = [b for b in section if any(h[1] == first for h in b[0])]
    if len(section) < number:
        sys.exit(1)
    under, text, n = section[number - 1]
    with open(taken, "a", encoding="utf-8") as record:
        record.write(f"{path}|{under[-1][2]}|{n}\n")
    sys.stdout.write(text)
EOF
}

# The code block number N (from 1) in the section of the Markdown file
# FILE headed HEADING, subsections included, as a reader copies it. The
# block's address is kept in $CI_SCRATCH/doc-blocks.taken, for
# doc_blocks_ran.
doc_block() {
  local taken=/dev/null
  [[ -z ${CI_SCRATCH:-} ]] || taken=$CI_SCRATCH/doc-blocks.taken
  markdown_blocks block "$1" "$2" "$3" "$taken" ||
    fail "$1 has no code block $3 under \"$2\""
}

# The entries of the registry of the docs' code blocks, REGISTRY, one a
# line as FILE|HEADING|N|STEPS|WHY, without the spaces around each field;
# fails on an entry it cannot read, and names the line. Its own top says
# what an entry holds.
doc_registry() {
  local registry=$1 line file heading number steps why step
  while IFS= read -r line; do
    [[ ! $line =~ ^[[:space:]]*(#|$) ]] || continue
    line=$(sed -E 's/[[:space:]]*\|[[:space:]]*/|/g; s/^[[:space:]]+|[[:space:]]+$//g' <<<"$line")
    IFS='|' read -r file heading number steps why <<<"$line"
    [[ -n $file && -n $heading && $number =~ ^[1-9][0-9]*$ && -n $steps ]] ||
      fail "$registry: not FILE | HEADING | N | STEPS | WHY: $line"
    if [[ $steps == - ]]; then
      [[ -n $why ]] ||
        fail "$registry: no step runs $file's block $number under \"$heading\", and it says not why"
    else
      # A step checks its own blocks where it runs them in a fresh root, or
      # where it calls doc_blocks_ran itself.
      for step in $steps; do
        [[ -f .ci/steps/$step.sh ]] || fail "$registry: no step is named $step: $line"
        grep -qE '\b(in_fresh_root|doc_blocks_ran)\b' ".ci/steps/$step.sh" ||
          fail "$registry: nothing checks that $step runs the blocks named for it: $line"
      done
    fi
    printf '%s\n' "$line"
  done <"$registry"
}

# Fails unless the registry REGISTRY names each code block of README.md
# and CONTRIBUTING.md in the folder FOLDER once, and no block they do not
# have: a block added to a document, or one taken out, must be added to
# the registry or taken out of it.
doc_blocks_agree() {
  local registry=$1 folder=$2 listed found file heading number
  # Each status checked here: under must_fail, set -e is off.
  listed=$(doc_registry "$registry") || exit 1
  listed=$(cut -d'|' -f1-3 <<<"$listed" | LC_ALL=C sort)
  found=$(cd "$folder" && markdown_blocks list README.md CONTRIBUTING.md) ||
    fail "the code blocks of README.md and CONTRIBUTING.md cannot be read"
  found=$(LC_ALL=C sort <<<"$found")
  while IFS='|' read -r file heading number; do
    fail "$registry names $file's block $number under \"$heading\" twice"
  done < <(uniq -d <<<"$listed")
  while IFS='|' read -r file heading number; do
    fail "$file's block $number under \"$heading\" is in no line of $registry:" \
      "add one, naming the docs steps that run it, or why none does"
  done < <(LC_ALL=C comm -13 <(echo "$listed") <(echo "$found"))
  while IFS='|' read -r file heading number; do
    fail "$registry names $file's block $number under \"$heading\", which $file does not have"
  done < <(LC_ALL=C comm -23 <(echo "$listed") <(echo "$found"))
}

# Fails unless the step STEP took by doc_block each code block that the
# registry .ci/doc-blocks says it runs, and no other, as the file TAKEN
# records them; the registry must agree with the documents first. A step
# that the registry names nowhere and that took no block passes. Each block
# taken goes into a script that in_fresh_root runs and checks the end of.
doc_blocks_ran() {
  local step=$1 taken=${2:-${CI_SCRATCH:-}/doc-blocks.taken} registry=.ci/doc-blocks ours took file heading number
  ours=$(doc_registry "$registry") || exit 1
  ours=$(echo "$ours" |
    awk -F'|' -v step="$step" '{ n = split($4, steps, " "); for (i = 1; i <= n; i++) if (steps[i] == step) print $1 "|" $2 "|" $3 }' |
    LC_ALL=C sort -u)
  took=$(LC_ALL=C sort -u "$taken" 2>/dev/null) || true
  [[ -n $ours || -n $took ]] || return 0
  doc_blocks_agree "$registry" . || exit 1
  while IFS='|' read -r file heading number; do
    fail "$step does not run $file's block $number under \"$heading\", which $registry says it runs"
  done < <(LC_ALL=C comm -23 <(echo "$ours") <(echo "$took"))
  while IFS='|' read -r file heading number; do
    fail "$step runs $file's block $number under \"$heading\", which $registry does not say it runs"
  done < <(LC_ALL=C comm -13 <(echo "$ours") <(echo "$took"))
  echo "$step runs the $(wc -l <<<"$ours") code blocks of the docs that $registry names for it"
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

# Fails unless no command NAME is found on PATH.
gone_from_path() {
  local where
  if where=$(command -v "$1"); then
    fail "$1 is still on PATH: $where"
  fi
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
  # The build's own check that it made no program of its own, there only
  # where the setting took.
  with_home "$build.home" ctest --test-dir "$build" --no-tests=error \
    --output-on-failure -R '^BuildsNoProgramOfItsOwn$'
}

# Fails unless every test in the CTest JUnit file JUNIT, of the tests of
# BUILD, ran and passed, FakedClockTest's cases among them, with STATUS
# "run" where faketime sets the program's clock; with "notrun", where it
# cannot, all the tests but those cases, which must have been skipped.
faked_clock_cases() {
  local junit=$1 status=$2 build=$3 option=-n
  [[ $status == run ]] || option=-s
  debian/tests/all-passed "$option" 'FakedClockTest.*' "$junit" ||
    fail "on $build, not every test ran as it should: the lines above say which"
}

# The docs steps' lines that follow the README's test block, in its source
# folder: faked_clock_run runs the block's FakedClockTest cases again, into
# a JUnit file in the home folder; faked_clock_ran, once xmllint is
# installed, fails unless they all ran, not skipped: the README's install
# line must bring faketime.
faked_clock_run() {
  echo "ctest --test-dir build/default -R '^FakedClockTest\\.' --no-tests=error --output-junit ~/faked-clock.xml"
}
faked_clock_ran() {
  echo 'source .ci/lib.sh'
  echo "faked_clock_cases ~/faked-clock.xml run \"the README's build\""
}

# Runs the tests that build_program_tests built in BUILD, with ctest's
# further ARGS; fails unless some ran and all passed.
run_program_tests() {
  local build=$1
  shift
  with_home "$build.home" ctest --test-dir "$build" -L '^program$' \
    --no-tests=error --output-on-failure -j 4 "$@"
}
