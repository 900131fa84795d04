"""Writes the third-party notices of the .exe from what went into it, or
checks a notices file against what went into it.

What went in is read from the link map (the archive members and objects
linked), from the debug information of those members (their source files
and the installed headers compiled into them), and from the headers that
the program's own source includes. Each archive and header is placed with
dpkg -S in the Debian package that owns it, which must have a copyright
file. Where that file is machine-readable (read with python3-debian), it
gives for each source file the licence text and copyright lines: the last
Files stanza that matches it, and any earlier one that names the file
outright. Where it is not (GCC's), the runtime's licence exception and the
notices of the members named in GCC_SOURCES are taken from GCC's own
source, the tarball that Debian's gcc-N-source package ships: the one that
the linked runtime was built from (its package's Built-Using), or the
build stops. Each installed header gives its own notices, read from it.

Notices that neither Debian's files nor an installed file hold are kept in
NOTICES_DIR, one file each, naming the sources it covers ("Sources:") and
what it must read the same as ("Same as:"): the licence text that Debian's
copyright file gives those sources, so that only the copyright line is the
file's own. MinGW-w64's source is not installed to compare that with.

--write writes the notices, after the preface, and then checks what it
wrote; --check only checks. The check parses the file back and compares
exactly: every licence text line for line, every copyright line as a
line, every notice paragraph for paragraph. Giving more than is linked
is fine; an archive no package owns, a missing copyright file or a notice
not given is not.
"""

import argparse
import functools
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap

from debian import copyright as dep5

# Members of GCC's runtime whose source carries a notice of its own, not
# GCC's runtime licence, by the source in GCC's tree.
GCC_SOURCES = {"cp-demangle.o": "libiberty/cp-demangle.c"}

errors = []

# The tools' output is read by its English words, whatever the builder's
# language.
c_locale = dict(os.environ, LC_ALL="C")


def error(message):
    errors.append(message)


def words(text):
    return " ".join(text.split())


def text_lines(text):
    """TEXT as lines without trailing blanks, runs of blank lines (and
    DEP-5's " ." lines) as one, none at either end, and those too wide for
    Notepad beside the indent of the notices wrapped."""
    lines = []
    for line in text.splitlines():
        line = line.rstrip()
        if line.strip() == ".":
            line = ""
        if not line and not (lines and lines[-1]):
            continue
        # What textwrap would leave as it is: the line with tabs expanded.
        line = line.expandtabs()
        if len(line) <= 76:
            lines.append(line)
            continue
        indent = line[:len(line) - len(line.lstrip())]
        lines += textwrap.wrap(line, 76, subsequent_indent=indent)
    while lines and not lines[-1]:
        lines.pop()
    return lines


def dedent(lines):
    return text_lines(textwrap.dedent("\n".join(lines)))


# What is linked ------------------------------------------------------------


def read_map(path, build_dir):
    """The third-party archive members and objects of the link map, as
    {path: set of members}, an object's set being empty."""
    linked = {}

    def third_party(name):
        full = os.path.normpath(os.path.join(build_dir, name))
        inside = os.path.commonpath([full, build_dir]) == build_dir
        return None if inside else full

    section = None
    members_listed = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("Archive member included"):
                section = "members"
                members_listed = True
            elif line.startswith(("Discarded input sections", "Memory Configuration")):
                section = None
            elif section == "members":
                match = re.match(r"^([^ \t(]+)\(([^)]+)\)", line)
                if match and third_party(match[1]):
                    linked.setdefault(third_party(match[1]), set()).add(match[2])
            else:
                match = re.match(r"^LOAD (.+\.o(bj)?)$", line)
                if match and third_party(match[1]):
                    linked.setdefault(third_party(match[1]), set())
    if not any(p.endswith("crt2.o") for p in linked):
        error(f"{path} does not look like the link map of the .exe")
    elif not members_listed:
        error(f"{path} lists no archive members under ld's English heading, "
              "so what they are under cannot be known")
    return linked


owners = {}


def find_owners(paths):
    """Asks dpkg -S once for the packages that hold PATHS."""
    paths = sorted({os.path.realpath(p) for p in paths} - set(owners))
    if not paths:
        return
    result = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True,
                            env=c_locale)
    for line in result.stdout.splitlines():
        if line.startswith("diversion "):
            continue
        packages, path = line.split(": ", 1)
        owners[path] = packages.split(",")[0].split(":")[0].strip()


def owner(path):
    """The Debian package that holds PATH, or None."""
    find_owners([path])
    return owners.get(os.path.realpath(path))


def package_field(package, field):
    return subprocess.run(["dpkg-query", "-W", f"-f=${{{field}}}", package],
                          capture_output=True, text=True, check=True,
                          env=c_locale).stdout.strip()


def debug_sources(objdump, path, members):
    """For each of MEMBERS of archive or object PATH, the files its debug
    information names: (relative source paths, installed absolute paths).
    A member without debug information gets nothing."""
    output = subprocess.run([objdump, "--dwarf=rawline", path],
                            capture_output=True, text=True, check=True,
                            env=c_locale).stdout
    sources = {}
    member = os.path.basename(path)
    dirs = {}
    table = None
    for line in output.splitlines():
        match = "file format " in line and re.match(r"^(\S.*):\s+file format ", line)
        if match:
            member = os.path.basename(match[1])
            continue
        # An archive's other members are passed over.
        if member not in members:
            continue
        if line.startswith(" The Directory Table"):
            table, dirs = "dirs", {}
            continue
        if line.startswith(" The File Name Table"):
            table = "files"
            continue
        if not line.strip():
            table = None
            continue
        if table is None or line.startswith("  Entry"):
            continue
        # DWARF 5 gives a name as "(indirect line string, offset: N): NAME",
        # DWARF 4 as the last field, after a tab where objdump puts one.
        if "): " in line:
            name = re.sub(r"^.*\): ", "", line.strip())
        else:
            name = (line.split("\t") if "\t" in line else line.split())[-1]
        fields = line.split()
        if table == "dirs":
            dirs[fields[0]] = name
        elif table == "files":
            directory = dirs.get(fields[1], "")
            if name.startswith("<"):
                continue
            full = name if name.startswith("/") else os.path.join(directory, name)
            relative, installed = sources.setdefault(member, (set(), set()))
            if full.startswith("/"):
                if os.path.exists(full):
                    installed.add(os.path.realpath(full))
            else:
                relative.add(os.path.normpath(full))
    return sources


# Debian's copyright files --------------------------------------------------


class Stanza:
    """A Files stanza of a machine-readable copyright file, its fields read
    once: python-debian parses a field anew each time it is asked for."""

    def __init__(self, paragraph):
        self.files = list(paragraph.files)
        self.pattern = dep5.globs_to_re(self.files)
        self.license = paragraph.license.synopsis if paragraph.license else ""
        self.license_text = paragraph.license.text if paragraph.license else ""
        self.copyright = paragraph.copyright or ""

    def globs_matching(self, source):
        return [glob for glob in self.files if glob_pattern(glob).match(source)]


@functools.cache
def glob_pattern(glob):
    return dep5.globs_to_re([glob])


class CopyrightFile:
    def __init__(self, package):
        path = os.path.realpath(os.path.join("/usr/share/doc", package, "copyright"))
        self.path = path
        self.name = os.path.basename(os.path.dirname(path))
        with open(path, encoding="utf-8") as f:
            raw = f.read()
        try:
            self.dep5 = dep5.Copyright(raw.splitlines(True), strict=False)
        except dep5.NotMachineReadableError:
            self.dep5 = None
            return
        self.stanzas = [Stanza(p) for p in self.dep5.all_files_paragraphs()]
        # A licence's text: the first Files stanza that gives it, or else
        # the first License stanza of its name.
        self.texts = {}
        for stanza in self.stanzas:
            if stanza.license and stanza.license_text:
                self.texts.setdefault(stanza.license, stanza.license_text)
        for paragraph in self.dep5.all_license_paragraphs():
            self.texts.setdefault(paragraph.license.synopsis, paragraph.license.text)

    def paragraphs(self, source):
        """The stanzas that SOURCE is under: the last that matches it, and
        any before it that names it without a wildcard."""
        matching = [s for s in self.stanzas if s.pattern.match(source)]
        found = matching[-1:]
        found += [s for s in self.stanzas if s not in found and source in s.files]
        return found

    def license_text(self, name):
        return self.texts.get(name)


# Notices in a file's own header --------------------------------------------


copyright_line = r"^(?:\(C\) )?Copyright(?: \([cC]\))?:? (.*)$"


def comment_blocks(text):
    """The comments before the first preprocessor line, comment marks
    removed, as lists of lines; documentation comments (/**) left out."""
    blocks = []
    block = None
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("#"):
            break
        if block is None:
            if stripped.startswith("/*"):
                block = {"lines": [], "doc": stripped.startswith("/**"), "kind": "c"}
            elif stripped.startswith("//"):
                block = {"lines": [], "doc": False, "kind": "cpp"}
            else:
                continue
        elif block["kind"] == "cpp" and not stripped.startswith("//"):
            blocks.append(block)
            block = None
            continue
        ends = block["kind"] == "c" and stripped.endswith("*/")
        block["lines"].append(
            re.sub(r"^(//+|/\*+|\*+/|\*+)", "", stripped).rstrip("*/ ").strip())
        if ends:
            blocks.append(block)
            block = None
    if block:
        blocks.append(block)
    return [b["lines"] for b in blocks if not b["doc"]]


def notices_of(blocks):
    """The copyright notices of BLOCKS (lists of lines): [(copyright
    statement without "Copyright" and "(c)", text lines after it)]. A
    notice's text runs to the next copyright line or to the end of its
    block, and takes in the blocks after it that hold no copyright line
    but speak of the licence (an exception to it).
    Copyright lines one after the other share the text after the last."""
    notices = []
    for lines in blocks:
        starts = any(re.match(copyright_line, line) for line in lines)
        i = 0
        while i < len(lines):
            match = re.match(copyright_line, lines[i])
            i += 1
            if not match:
                if notices:
                    notices[-1][1].append(lines[i - 1])
                continue
            statement = match[1]
            # The holder, and who wrote it, may follow on the next lines.
            while i < len(lines) and lines[i] and not re.match(copyright_line, lines[i]):
                statement += " " + lines[i]
                i += 1
            notices.append((words(statement), []))
        if notices and not starts:
            at = len(notices[-1][1]) - len(lines)
            if re.search(r"\bLicense\b", " ".join(lines)):
                notices[-1][1].insert(at, "")
            else:
                del notices[-1][1][at:]
    found = []
    following = []
    for statement, text in reversed(notices):
        following = reflow(text) or following
        found.insert(0, (statement, following))
    return found


def reflow(lines):
    """A notice's LINES as paragraphs filled to the width of the notices,
    each list item on a line of its own: a notice wrapped differently in
    another file then reads the same, and is given once."""
    filled = []
    paragraph = []
    for line in text_lines("\n".join(lines)) + [""]:
        if not line or re.match(r"^([*-]|[0-9]+\.|\([0-9a-z]+\)) ", line.strip()):
            filled += textwrap.wrap(" ".join(paragraph), 76)
            paragraph = []
        if line:
            paragraph += line.split()
        else:
            filled.append("")
    return text_lines("\n".join(filled))


def header_notices(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return notices_of(comment_blocks(f.read()))


class Kept:
    """A notice kept in NOTICES_DIR."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="ascii") as f:
            head, _, body = f.read().partition("\n\n")
        fields = re.findall(r"^(\S[^:]*): *(.*(?:\n +.*)*)", head, re.MULTILINE)
        fields = {k: v.split("\n") for k, v in fields}
        self.sources = [s.strip() for s in fields.get("Sources", []) if s.strip()]
        self.same_as = " ".join(fields.get("Same as", [])).strip()
        self.notices = notices_of([body.splitlines()])
        if not self.sources or not self.same_as or not self.notices:
            error(f"{path} needs Sources:, Same as: and a copyright notice")

    def covers(self, source):
        return any(source == s or source.endswith("/" + s) for s in self.sources)


# What the notices must hold -------------------------------------------------


class Entry:
    """A licence or a notice of the notices file: where it is from, the
    files it covers, its copyright lines and its text lines."""

    def __init__(self, kind, name, origin):
        self.kind = kind
        self.name = name
        self.origin = origin
        self.files = set()
        self.copyrights = set()
        self.text = []

    def key(self):
        return (self.kind, self.name, self.origin, tuple(self.text))


class Needs:
    def __init__(self):
        self.entries = {}

    def add(self, kind, name, origin, text, copyrights, files):
        text = text_lines("\n".join(text) if isinstance(text, list) else text)
        entry = Entry(kind, name, origin)
        entry.text = text
        entry = self.entries.setdefault(entry.key(), entry)
        entry.copyrights.update(words(c) for c in copyrights if c.strip())
        entry.files.update(files)


def derive(args):
    build_dir = os.path.realpath(args.build_dir)
    linked = read_map(args.map, build_dir)
    kept = [Kept(os.path.join(args.notices_dir, f))
            for f in sorted(os.listdir(args.notices_dir))]
    needs = Needs()
    copyrights = {}
    # One look-up of dpkg's database for what is linked and GCC's source.
    find_owners([*linked, args.gcc_source])

    def copyright_of(path):
        package = owner(path)
        if package is None:
            error(f"{path} went into the .exe, but no Debian package owns it, "
                  "so its notices cannot be known")
            return None, None
        if not os.path.exists(os.path.join("/usr/share/doc", package, "copyright")):
            error(f"{path} is from {package}, which has no copyright file")
            return package, None
        if package not in copyrights:
            copyrights[package] = CopyrightFile(package)
        return package, copyrights[package]

    headers = set()
    gcc_members = {}
    kept_needed = {}
    for path, members in sorted(linked.items()):
        package, file = copyright_of(path)
        if file is None:
            continue
        members = members or {os.path.basename(path)}
        sources = debug_sources(args.objdump, path, members) if file.dep5 else {}
        print(f"{os.path.basename(path)}: {len(members)} linked, "
              f"{len(sources)} with sources, from {package}")
        if not file.dep5:
            gcc_members.setdefault(package, set()).update(
                f"{os.path.basename(path)}({m})" for m in members)
            for member in members:
                if member in GCC_SOURCES:
                    gcc_members.setdefault(GCC_SOURCES[member], set()).add(
                        f"{os.path.basename(path)}({member})")
            continue
        origin = f"the copyright file of {file.name}"
        for member in sorted(members):
            relative, installed = sources.get(member, (set(), set()))
            headers |= installed
            # Without debug information only the name is known, which the
            # catch-all stanza takes.
            for source in sorted(relative) or [member]:
                for notice in kept:
                    if notice.covers(source):
                        kept_needed.setdefault(notice.path, (notice, file, set()))[2].add(source)
                for paragraph in file.paragraphs(source):
                    matched = paragraph.globs_matching(source)
                    for name in re.split(r" and | or ", paragraph.license):
                        text = file.license_text(name)
                        if text is None:
                            error(f"{file.path} gives no text of the {name} licence")
                            continue
                        needs.add("License", name, origin, text,
                                  paragraph.copyright.splitlines(), matched)

    if gcc_members:
        derive_gcc(args, gcc_members, needs)

    with open(args.headers, encoding="utf-8") as f:
        rule = f.read().replace("\\\n", " ")
    own_dirs = [build_dir, os.path.realpath(args.source_dir)]
    for name in rule.split(":", 1)[1].split():
        path = os.path.realpath(name)
        if not any(os.path.commonpath([path, d]) == d for d in own_dirs):
            headers.add(path)
    find_owners(headers)
    for path in sorted(headers):
        package, file = copyright_of(path)
        if file is None:
            continue
        for statement, text in header_notices(path):
            if not text:
                error(f"the notice of {statement} in {path} gives no terms")
                continue
            needs.add("Notice", "the headers compiled in",
                      f"the headers of {package}", text, [statement],
                      [shorten(path)])

    for notice, file, sources in kept_needed.values():
        check_kept(notice, file, sources)
        for statement, text in notice.notices:
            needs.add("Notice", "the sources named", f"the sources of {file.name}",
                      text, [statement], sorted(sources))
    return needs


def shorten(path):
    """An installed header as its include line names it."""
    match = re.search(r"/include/(?:c\+\+/(?:[0-9.]+/)?)?(.+)$", path)
    return match[1] if match else os.path.basename(path)


def derive_gcc(args, members, needs):
    """The notices of GCC's runtime, from the GCC source it was built from."""
    tarball = os.path.realpath(args.gcc_source)
    source_package = owner(tarball)
    if source_package is None:
        error(f"{tarball} is not of a Debian package")
        return
    source_version = package_field(source_package, "Version")
    for package in sorted(p for p in members if "/" not in p):
        built = package_field(package, "Built-Using")
        match = re.search(r"\bgcc-[0-9]+ \(= ([^)]+)\)", built)
        if not match:
            error(f"{package} does not say which GCC source it was built from")
        elif match[1].split("-")[0] != source_version.split("-")[0]:
            error(f"{package} was built from GCC {match[1]}, but the source "
                  f"at hand is {source_package} {source_version}")
    upstream = source_version.split("-")[0]
    origin = f"the source of GCC {upstream}"
    top = gcc_extract(args.gcc_extracts, tarball, f"{source_package} {source_version}")
    with open(os.path.join(top, "COPYING.RUNTIME"), encoding="utf-8") as f:
        runtime = f.read()
    needs.add("License", "GCC-exception-3.1", origin, runtime, [],
              sorted({m.split("(")[0] for p in members if "/" not in p
                      for m in members[p]}))
    for source in sorted(p for p in members if "/" in p):
        for statement, text in header_notices(os.path.join(top, source)):
            needs.add("Notice", "the sources named", origin, text,
                      [statement], [source])


def gcc_extract(folder, tarball, version):
    """The folder in FOLDER that holds what is read of GCC's source TARBALL
    of package version VERSION, as it lies in GCC's tree: COPYING.RUNTIME
    and the sources of GCC_SOURCES. The tarball is read whole to find them,
    so they are extracted once for each tarball, version and list, into a
    folder named by those, and read from there after, by any build or test
    given FOLDER or a copy of it. Where two extract at once, the first to
    finish moves its folder in place and the other drops its own."""
    wanted = ["COPYING.RUNTIME", *sorted(GCC_SOURCES.values())]
    key = "\n".join([tarball, version, *wanted]) + "\n"
    extract = os.path.join(folder, hashlib.sha256(key.encode()).hexdigest()[:16])
    if os.path.isdir(extract):
        return extract
    os.makedirs(folder, exist_ok=True)
    scratch = tempfile.mkdtemp(dir=folder, prefix="extracting-")
    try:
        # Owned by whoever builds: root in a user namespace, as reprotest's
        # domain_host variation runs the build, cannot take the tarball's.
        subprocess.run(["tar", "-xf", tarball, "-C", scratch, "--no-same-owner",
                        "--strip-components=1", "--wildcards",
                        *[f"*/{w}" for w in wanted]], check=True, env=c_locale)
        with open(os.path.join(scratch, "EXTRACTED-FROM"), "w", encoding="utf-8") as f:
            f.write(key)
        try:
            os.rename(scratch, extract)
        except OSError:
            if not os.path.isdir(extract):
                raise
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return extract


def check_kept(notice, file, sources):
    """A kept notice reads as what it says it is the same as."""
    if notice.same_as != "the licence Debian gives these sources":
        error(f"{notice.path}: cannot compare with \"{notice.same_as}\"")
        return
    for source in sorted(sources):
        texts = {words(file.license_text(n) or "").replace(" .", "")
                 for p in file.paragraphs(source)
                 for n in re.split(r" and | or ", p.license)}
        for statement, text in notice.notices:
            if words("\n".join(text)) not in texts:
                error(f"{notice.path} is not the licence that {file.path} "
                      f"gives {source}")


# The notices file ------------------------------------------------------------


def write(path, preface, needs):
    out = [preface.rstrip("\n"), ""]
    for entry in sorted(needs.entries.values(), key=Entry.key):
        out += ["", f"{entry.kind}: {entry.name}", f"From: {entry.origin}"]
        out += field("Files", sorted(entry.files))
        out += field("Copyright", sorted(entry.copyrights))
        out.append("")
        out += [("    " + line) if line else "" for line in entry.text]
        out.append("")
    with open(path, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(out) + "\n")


def field(name, values):
    """A field of one value a line; a value too wide goes on, indented
    deeper, on the next."""
    lines = []
    for i, value in enumerate(values):
        first = f"{name}: " if i == 0 else " " * (len(name) + 2)
        lines += textwrap.wrap(first + value, 78,
                               subsequent_indent=" " * (len(name) + 4))
    return lines


def read(path):
    """The entries of notices file PATH."""
    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    entries = []
    i = 0
    while i < len(lines):
        match = re.match(r"^(License|Notice): (.+)$", lines[i])
        i += 1
        if not match:
            continue
        if i >= len(lines) or not lines[i].startswith("From: "):
            error(f"{path}: \"{lines[i - 1]}\" is not followed by From:")
            continue
        entry = Entry(match[1], match[2], lines[i][len("From: "):])
        i += 1
        values = []
        while i < len(lines) and lines[i]:
            field_match = re.match(r"^(Files|Copyright): (.*)$", lines[i])
            if field_match:
                values.append([field_match[1], field_match[2]])
            elif not values or not lines[i].startswith(" "):
                error(f"{path}: cannot read the line \"{lines[i]}\"")
            elif lines[i].startswith(" " * (len(values[-1][0]) + 4)):
                values[-1][1] += " " + lines[i]
            else:
                values.append([values[-1][0], lines[i]])
            i += 1
        for name, value in values:
            (entry.files if name == "Files" else entry.copyrights).add(words(value))
        text = []
        while i < len(lines) and not re.match(r"^(License|Notice): ", lines[i]):
            text.append(lines[i])
            i += 1
        entry.text = dedent(text)
        entries.append(entry)
    if not entries:
        error(f"{path} holds no licence or notice")
    return entries


def check(path, needs):
    given = read(path)
    for need in sorted(needs.entries.values(), key=Entry.key):
        what = f"the {need.kind.lower()} \"{need.name}\" from {need.origin}"
        some = ", ".join(sorted(need.files)[:3])
        same = [e for e in given if (e.kind, e.name, e.origin) ==
                (need.kind, need.name, need.origin)]
        if not same:
            error(f"the notices lack {what}, which these are under: {some}")
            continue
        texts = [e for e in same if e.text == need.text]
        if not texts:
            error(f"the notices lack {what} as it reads there, for {some}")
            continue
        for line in sorted(need.copyrights):
            if not any(line in e.copyrights for e in texts):
                error(f"{what} in the notices lacks the copyright line "
                      f"\"{line}\" (for {some})")
        for file in sorted(need.files):
            if not any(file in e.files for e in texts):
                error(f"{what} in the notices does not name {file}")
        print(f"{need.kind} {need.name}: as in {need.origin}, for {some}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--headers", required=True,
                        help="the compiler's make rule of the program's includes")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--notices-dir", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--gcc-source", required=True,
                        help="the tarball of GCC's source that gcc-N-source ships")
    parser.add_argument("--gcc-extracts", required=True, metavar="FOLDER",
                        help="where what is read of GCC's source is kept, "
                        "extracted once for each version of it")
    what = parser.add_mutually_exclusive_group(required=True)
    what.add_argument("--write", metavar="NOTICES")
    what.add_argument("--check", metavar="NOTICES")
    parser.add_argument("--preface", help="the text that --write puts first")
    args = parser.parse_args()

    needs = derive(args)
    if args.write and not errors:
        with open(args.preface, encoding="ascii") as f:
            write(args.write, f.read(), needs)
    if not errors:
        check(args.write or args.check, needs)
    for message in errors:
        print(f"error: {message}", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
