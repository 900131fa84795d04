"""Checks that the notices shipped with the .exe cover what went into it.

What went in is read from the link map (the archive members and objects
linked), from the debug information of those members (their source files
and the headers compiled into them), and from the headers that the
program's own source includes. Each archive and header is placed with
dpkg -S in the Debian package that owns it; that package's copyright file
then says, for each source file, which licence and copyright lines apply
(the last Files stanza that matches it, and any earlier one that names the
file outright). A header's own copyright notices are read from the header.
Notices that no Debian copyright file holds are kept in NOTICES_DIR, each
in a file named by the source it comes from, and ".txt".

The notices must give every licence needed, each with the text of its
source and with every copyright line that source gives for it. Giving more
than is linked is fine; an archive that no package owns is not.
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys

from debian import copyright as dep5

errors = []


def error(message):
    errors.append(message)


def words(text):
    """TEXT with its whitespace runs as single spaces, and DEP-5's " ."
    lines for blank ones gone."""
    text = re.sub(r"^ \.$", "", text, flags=re.MULTILINE)
    return " ".join(text.split())


# The notices ---------------------------------------------------------------


class Block:
    """One licence of the notices, with the copyright lines given for it."""

    def __init__(self, component, name, source, copyrights, text):
        self.component = component
        self.name = name
        self.source = source
        self.copyrights = copyrights
        self.text = text

    def names_line(self, line):
        # A holder's full stop may close a sentence of the notices instead.
        return words(line).rstrip(".") in words(" ".join(self.copyrights))


def read_notices(path):
    with open(path, encoding="ascii") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    blocks = []
    component = ""
    copyrights = []
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("Component: "):
            component = line[len("Component: "):]
            copyrights = []
        elif line.startswith("Copyright: "):
            copyrights.append(line[len("Copyright: "):])
            while i < len(lines) and lines[i].startswith(" ") and lines[i].strip():
                copyrights.append(lines[i].strip())
                i += 1
        elif line.startswith("License: "):
            match = re.match(r"License: ([^,]+), from (.+)$", line)
            if not match:
                error(f"notices: cannot read the line \"{line}\"")
                continue
            text = []
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i]):
                text.append(lines[i])
                i += 1
            blocks.append(Block(component, match[1], match[2], copyrights,
                                "\n".join(text)))
            copyrights = []
    if not blocks:
        error(f"no licences found in {path}")
    return blocks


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
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("Archive member included"):
                section = "members"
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
    return linked


owners = {}


def find_owners(paths):
    """Asks dpkg -S once for the packages that hold PATHS."""
    paths = sorted({os.path.realpath(p) for p in paths} - set(owners))
    if not paths:
        return
    result = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        if line.startswith("diversion "):
            continue
        packages, path = line.split(": ", 1)
        owners[path] = packages.split(",")[0].split(":")[0].strip()


def owner(path):
    """The Debian package that holds PATH, or None."""
    find_owners([path])
    return owners.get(os.path.realpath(path))


def debug_sources(objdump, path, members):
    """For each of MEMBERS of archive or object PATH, the files its debug
    information names: (relative source paths, installed absolute paths).
    A member without debug information gets nothing."""
    output = subprocess.run([objdump, "--dwarf=rawline", path],
                            capture_output=True, text=True, check=True).stdout
    sources = {}
    member = os.path.basename(path)
    dirs = {}
    table = None
    for line in output.splitlines():
        match = re.match(r"^(\S.*):\s+file format ", line)
        if match:
            member = os.path.basename(match[1])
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
        elif table == "files" and member in members:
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


class CopyrightFile:
    def __init__(self, package, doc_dir):
        path = os.path.realpath(os.path.join(doc_dir, package, "copyright"))
        self.path = path
        self.name = os.path.basename(os.path.dirname(path))
        with open(path, encoding="utf-8") as f:
            self.raw = f.read()
        self.digest = hashlib.sha256(self.raw.encode()).hexdigest()
        try:
            self.dep5 = dep5.Copyright(self.raw.splitlines(True), strict=False)
        except dep5.NotMachineReadableError:
            self.dep5 = None

    def paragraphs(self, source):
        """The stanzas that SOURCE is under: the last that matches it, and
        any before it that names it without a wildcard."""
        last = self.dep5.find_files_paragraph(source)
        found = [last] if last else []
        for paragraph in self.dep5.all_files_paragraphs():
            if paragraph is not last and source in paragraph.files:
                found.append(paragraph)
        return found

    def license_text(self, name):
        for paragraph in self.dep5.all_files_paragraphs():
            if paragraph.license and paragraph.license.synopsis == name \
                    and paragraph.license.text:
                return paragraph.license.text
        for paragraph in self.dep5.all_license_paragraphs():
            if paragraph.license.synopsis == name:
                return paragraph.license.text
        return None


# Notices in a source file's own header ------------------------------------


copyright_line = r"^(?:\(C\) )?Copyright(?: \([cC]\))?:? (.*)$"


def header_notices(text):
    """The copyright notices at the top of a source file, comment marks
    removed: [(copyright line without "Copyright" and "(c)", the text after
    it up to the next notice)]."""
    lines = []
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("#"):
            break
        lines.append(re.sub(r"^(//+|/\*+|\*+/|\*+)", "", stripped).rstrip("*/ ").strip())
    notices = []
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
    # Copyright lines one after the other share the text after the last.
    found = []
    following = ""
    for statement, text in reversed(notices):
        following = words("\n".join(text)) or following
        found.insert(0, (statement, following))
    return found


def holder(statement):
    return re.sub(r"^[0-9, -]+", "", statement).strip()


def read_kept(notices_dir):
    kept = {}
    for file in sorted(os.listdir(notices_dir)):
        name = file.removesuffix(".txt")
        with open(os.path.join(notices_dir, file), encoding="ascii") as f:
            kept[name] = header_notices(f.read())
        if not kept[name]:
            error(f"{notices_dir}/{file} holds no copyright notice")
    return kept


# The check -----------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--notices", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--headers", required=True,
                        help="the compiler's make rule of the program's includes")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--notices-dir", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--doc-dir", default="/usr/share/doc")
    args = parser.parse_args()

    blocks = read_notices(args.notices)
    kept = read_kept(args.notices_dir)
    build_dir = os.path.realpath(args.build_dir)
    linked = read_map(args.map, build_dir)
    copyrights = {}
    find_owners(linked)

    def copyright_of(path):
        package = owner(path)
        if package is None:
            error(f"{path} went into the .exe, but no Debian package owns it, "
                  "so its notices cannot be known")
            return None
        if not os.path.exists(os.path.join(args.doc_dir, package, "copyright")):
            error(f"{path} is from {package}, which has no copyright file")
            return None
        if package not in copyrights:
            copyrights[package] = CopyrightFile(package, args.doc_dir)
        return copyrights[package]

    header_needs = []
    dep5_needs = {}
    plain_needs = {}
    kept_needs = {}
    headers = set()
    for path, members in sorted(linked.items()):
        file = copyright_of(path)
        if file is None:
            continue
        members = members or {os.path.basename(path)}
        sources = debug_sources(args.objdump, path, members) if file.dep5 else {}
        print(f"{os.path.basename(path)}: {len(members)} linked, "
              f"{len(sources)} with sources, from {file.name}")
        for member in sorted(members):
            relative, installed = sources.get(member, (set(), set()))
            headers |= installed
            stem = re.sub(r"^lib[a-z0-9_]+_(a|la)-", "", member)
            stem = re.sub(r"\.o(bj)?$", "", stem)
            for name in kept:
                if os.path.splitext(name)[0] == stem or \
                        any(os.path.basename(s) == name for s in relative):
                    kept_needs.setdefault(name, set()).add(f"{os.path.basename(path)}({member})")
            if not file.dep5:
                plain_needs.setdefault(file.name, (file, set()))[1].add(member)
                continue
            # Without debug information only the name is known, which the
            # catch-all stanza takes.
            for source in sorted(relative) or [member]:
                for paragraph in file.paragraphs(source):
                    for name in re.split(r" and | or ", paragraph.license.synopsis):
                        key = (file.name, name)
                        entry = dep5_needs.setdefault(key, (file, set(), set()))
                        entry[1].update((paragraph.copyright or "").splitlines())
                        entry[2].add(source)

    with open(args.headers, encoding="utf-8") as f:
        rule = f.read().replace("\\\n", " ")
    own_dirs = [build_dir, os.path.realpath(args.source_dir)]
    for name in rule.split(":", 1)[1].split():
        path = os.path.realpath(name)
        if not any(os.path.commonpath([path, d]) == d for d in own_dirs):
            headers.add(path)

    find_owners(headers)
    header_text = {}
    for path in sorted(headers):
        file = copyright_of(path)
        if file is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            header_text[path] = f.read()
        for statement, text in header_notices(header_text[path]):
            header_needs.append((path, file, statement, text))
        base = os.path.basename(path)
        if base in kept:
            kept_needs.setdefault(base, set()).add(path)

    # Licences from Debian's machine-readable copyright files.
    for (doc, name), (file, lines, sources) in sorted(dep5_needs.items()):
        some = ", ".join(sorted(sources)[:3])
        if len(sources) > 3:
            some += f" and {len(sources) - 3} more"
        given = [b for b in blocks if b.name == name and b.source == doc]
        if not given:
            error(f"the notices lack the {name} licence from {doc}, which "
                  f"these are under: {some}")
            continue
        expected = file.license_text(name)
        for block in given:
            if expected is None or words(block.text) != words(expected):
                error(f"the {name} text in the notices is not the one in {file.path}")
        for line in sorted(lines):
            if line.strip() and not any(b.names_line(line) for b in given):
                error(f"the {name} licence in the notices lacks the copyright "
                      f"line \"{line.strip()}\" that {file.path} gives it")
        print(f"{name}: as in {file.path}, for {some}")

    # Copyright files that are not machine-readable: some licence of theirs.
    for doc, (file, members) in sorted(plain_needs.items()):
        given = [b for b in blocks if b.source == doc]
        if not given:
            error(f"the notices give no licence from {doc}, whose copyright "
                  f"file covers {len(members)} linked objects")
        for block in given:
            if words(block.text) not in words(file.raw):
                error(f"the {block.name} text in the notices is not in {file.path}")
            else:
                print(f"{block.name}: in {file.path}")

    # Notices kept by the project, where the sources they come from are
    # linked or included; where installed, they must be the source's own.
    for name, what in sorted(kept_needs.items()):
        for statement, text in kept[name]:
            given = [b for b in blocks if words(b.text) == text]
            if not given:
                error(f"the notices lack the licence of {name}, which "
                      f"{', '.join(sorted(what)[:2])} is under")
            elif not any(b.names_line(statement) for b in given):
                error(f"the notices lack the copyright line \"{statement}\" of {name}")
        for path in sorted(what):
            if path not in header_text:
                continue
            its_own = header_notices(header_text[path])
            for statement, text in kept[name]:
                if not any(s == statement and text in t for s, t in its_own):
                    error(f"{args.notices_dir}/{name}.txt is not the notice of "
                          f"{statement} in {path}")
        print(f"{name}: kept, for {', '.join(sorted(what)[:2])}")

    # "from the header of NAME": the text of the project's copy of it.
    for block in blocks:
        match = re.match(r"the header of (.+)$", block.source)
        if not match:
            continue
        name = os.path.basename(match[1])
        if name not in kept:
            error(f"the {block.name} text is from {block.source}, but "
                  f"{args.notices_dir} has no {name}")
        elif words(block.text) not in [t for _, t in kept[name]]:
            error(f"the {block.name} text in the notices differs from {block.source}")

    # Notices in the headers compiled in: those of the holders of the
    # header's own package, or a licence whose text the notice holds.
    for path, file, statement, text in header_needs:
        who = holder(statement)
        own_blocks = [b for b in blocks if b.source in copyrights_named(copyrights, file)]
        if any(b.names_line(who) for b in own_blocks):
            continue
        if not any(b.names_line(who) and words(b.text) and words(b.text) in text
                   for b in blocks):
            error(f"the notices lack the notice of {who}, from {path}")

    for message in errors:
        print(f"error: {message}", file=sys.stderr)
    return 1 if errors else 0


def copyrights_named(copyrights, file):
    """The names of the copyright files that read the same as FILE."""
    return {c.name for c in copyrights.values() if c.digest == file.digest}


if __name__ == "__main__":
    sys.exit(main())
