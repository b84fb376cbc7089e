#!/usr/bin/env python3
"""Applies map.tsv (identifiers) and files.tsv (file moves) to a tree.

    apply.py TREE [--dry]

Idempotent: a move whose source is gone is skipped; a map entry whose old
name no longer occurs is reported as matching nothing. No new name of the
map is an old one, so a second run changes nothing.
"""
import re
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
tree = Path(sys.argv[1]).resolve()
dry = "--dry" in sys.argv
# --only KIND[,KIND]: files, type, function, member, variable
only = None
if "--only" in sys.argv:
    only = set(sys.argv[sys.argv.index("--only") + 1].split(","))

ids = {}
local_ids = {}   # path -> {old: new}: a rename for one file only
local_vars = set()
import os
for line in open(os.environ.get("NAMES_MAP", HERE / "map.tsv"), encoding="utf-8"):
    if line.strip() and not line.startswith("#"):
        kind, old, new, *where = line.rstrip("\n").split("\t")
        if only is None or kind in only:
            if where:
                local_ids.setdefault(where[0], {})[old] = new
                if kind == "variable":
                    local_vars.add(old)
            else:
                ids[old] = new
CODE_DIRS = ("src", "app", "tests", "bench", "fuzz", "tools")
# files.tsv names a file by its stem (mwst_laden), found in whatever folder of
# the code it lives in today, or by a path (src/data/mwst_laden) for one file.
moves = []
for line in open(HERE / "files.tsv", encoding="utf-8"):
    if line.strip() and not line.startswith("#"):
        old, new = line.rstrip("\n").split("\t")
        if only is not None and "files" not in only:
            continue
        if "/" in old:
            moves.append((old, new))
            continue
        found = set()
        for d in CODE_DIRS:
            for ext in (".h", ".hpp", ".cpp", ".ui"):
                for p in (tree / d).rglob(old + ext) if (tree / d).is_dir() else ():
                    found.add(str(p.relative_to(tree).with_suffix("")))
        for stem in sorted(found):
            moves.append((stem, str(Path(stem).parent / new)))
        if not found:
            moves.append((old, new))

chains = [o for o, n in ids.items() if n in ids]
chains += [o for t in local_ids.values() for o, n in t.items() if n in ids or n in t]
if chains:
    sys.exit(f"map has chains (not idempotent): {chains[:10]}")

CODE = (".h", ".hpp", ".c", ".cpp", ".cc")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Comments and literals: code names change in comments (only names of
# more than one word, a single word may be prose), never in literals.
TOKEN = re.compile(
    r'(?P<lc>//[^\n]*)|(?P<bc>/\*.*?\*/)|(?P<raw>R"(?P<d>[^(\s]*)\(.*?\)(?P=d)")'
    r'|(?P<str>"(?:\\.|[^"\\\n])*")|(?P<chr>\'(?:\\.|[^\'\\\n])*\')', re.S)
INCLUDE = re.compile(r'^(\s*#\s*include\s*)"([^"]+)"', re.M)

used = {k: 0 for k in ids}
changed_files = set()


def multiword(name):
    return "_" in name.strip("_") or re.search(r"[a-z][A-Z]", name) is not None


current = {}

# Object names of the forms (.ui): the widgets' names, which code and tests
# also give as strings (findChild<QCheckBox*>("chkProbelauf")).
ui_names = set()
for d in CODE_DIRS:
    if (tree / d).is_dir():
        for p in (tree / d).rglob("*.ui"):
            ui_text = p.read_text(encoding="utf-8", errors="replace")
            ui_names |= set(re.findall(r'<widget class="\w+" name="(\w+)"', ui_text))
            ui_names |= set(re.findall(r'<class>(\w+)</class>', ui_text))
ui_names &= set(ids)


def rename_code(text, in_comment=False):
    def sub(m):
        name = m.group(0)
        new = current.get(name)
        # A rename for one file names its locals, never a member reached by . or ->.
        before = text[max(0, m.start() - 2):m.start()]
        if new is not None and name in local_vars and (before.endswith(".") or before == "->"):
            new = None
        new = new or ids.get(name)
        if new is None or (in_comment and not multiword(name)):
            return name
        used[name] = used.get(name, 0) + 1
        return new
    return IDENT.sub(sub, text)


def rename_comment(text):
    # Leave quoted message texts alone inside comments too; a name in
    # backticks is code even when it is one word (`anlegen`).
    parts = re.split(r'("[^"\n]*"|`[^`\n]+`)', text)
    return "".join(p if p.startswith('"') else rename_code(p, not p.startswith("`")) for p in parts)


include_moves = {}
for old, new in moves:
    for ext in (".h", ".hpp"):
        include_moves[old + ext] = new + ext
    include_moves["ui_" + Path(old).name + ".h"] = "ui_" + Path(new).name + ".h"


def fix_include(path, here=""):
    if here:
        joined = here + "/" + path
        for old, new in include_moves.items():
            if joined == old:
                import os.path
                return os.path.relpath(new, here)
    for base in ("src/", "tests/", "app/", "bench/", "fuzz/", "tools/", ""):
        for old, new in include_moves.items():
            if old.startswith(base) and path == old[len(base):]:
                return new[len(base):]
            if path == old:
                return new
    # Found through an include folder of the target: the folder part stays.
    for old, new in include_moves.items():
        if old.endswith("/" + path):
            return path[: len(path) - len(Path(old).name)] + Path(new).name
    return path


def process_code(text, here=""):
    out = []
    pos = 0
    for m in TOKEN.finditer(text):
        out.append(rename_code(text[pos:m.start()]))
        tok = m.group(0)
        if m.group("lc") or m.group("bc"):
            tok = rename_comment(tok)
        elif m.group("str") and tok[1:-1] in ids and re.fullmatch(r"[a-z]+(_[a-z0-9]+)+", tok[1:-1]):
            # A C symbol looked up by its name (dlsym(lib, "fenster_gesehen")).
            used[tok[1:-1]] += 1
            tok = '"' + ids[tok[1:-1]] + '"'
        elif m.group("str") and tok[1:-1] in ui_names:
            # A test or the code finds a widget by its object name.
            used[tok[1:-1]] += 1
            tok = '"' + ids[tok[1:-1]] + '"'
        out.append(tok)
        pos = m.end()
    out.append(rename_code(text[pos:]))
    text = "".join(out)

    def inc(m):
        return m.group(1) + '"' + fix_include(m.group(2), here) + '"'
    return INCLUDE.sub(inc, text)


def process_ui(text):
    # The form's class, its widgets' names and the references to them;
    # captions and other texts stay.
    def sub(m):
        name = m.group(2)
        if name in ids:
            used[name] += 1
            return m.group(1) + ids[name] + m.group(3)
        return m.group(0)
    text = re.sub(r"(<(?:class|tabstop|sender|receiver|cstring)>)(\w+)(</)", sub, text)
    return re.sub(r'(<widget class="\w+" name=")(\w+)(")', sub, text)


def process_cmake(text):
    for old, new in moves:
        for ext in (".cpp", ".h", ".ui"):
            text = re.sub(r"(?<![\w.])" + re.escape(Path(old).name + ext) + r"\b",
                          Path(new).name + ext, text)
    def sub(m):
        name = m.group(0)
        if name in ids and "_" in name and name.startswith("zelsap_"):
            used[name] += 1
            return ids[name]
        return name
    return re.sub(r"[A-Za-z_][A-Za-z0-9_]*", sub, text)


def process_doc(text):
    def sub(m):
        return "`" + rename_code(m.group(1)) + "`"
    return re.sub(r"`([^`\n]+)`", sub, text)


def git(*args):
    if dry:
        print("git", *args)
        return
    subprocess.run(["git", "-C", str(tree), *args], check=True)


# 1. Moves.
for old, new in moves:
    found = False
    for ext in (".h", ".hpp", ".cpp", ".ui"):
        src, dst = tree / (old + ext), tree / (new + ext)
        if src.exists():
            found = True
            if dst.exists():
                print(f"move {old}{ext}: {new}{ext} exists already, left", file=sys.stderr)
                continue
            dst.parent.mkdir(parents=True, exist_ok=True)
            git("mv", old + ext, new + ext)
    if not found and not any((tree / (new + e)).exists() for e in (".h", ".cpp", ".ui")):
        print(f"move {old}: matched nothing", file=sys.stderr)

# 2. Contents.
files = []
for d in CODE_DIRS:
    if (tree / d).is_dir():
        files += [p for p in (tree / d).rglob("*") if p.is_file()]
files += [p for p in tree.glob("*.txt") if p.is_file()]
files += [p for p in (tree / "cmake").rglob("*") if p.is_file()] if (tree / "cmake").is_dir() else []
files += [tree / "docs" / "names.md"] if False else []
for path in sorted(set(files)):
    rel = path.relative_to(tree)
    if "golden" in rel.parts or "corpus" in rel.parts:
        continue
    try:
        text = path.read_text(encoding="utf-8")
    except (UnicodeDecodeError, OSError):
        continue
    current = {}
    for where, table in local_ids.items():
        if str(rel) == where or str(rel).startswith(where.rstrip("*")) and where.endswith("*"):
            current.update(table)
    if path.suffix in CODE:
        new = process_code(text, str(rel.parent))
    elif path.suffix == ".ui":
        new = process_ui(text)
    elif path.name == "CMakeLists.txt" or path.suffix == ".cmake":
        new = process_cmake(text)
    else:
        continue
    if new != text:
        changed_files.add(str(rel))
        if not dry:
            path.write_text(new, encoding="utf-8")

nothing = sorted(k for k, v in used.items() if v == 0)
print(f"{len(changed_files)} files changed; {len(ids) - len(nothing)} names renamed; "
      f"{len(nothing)} map entries matched nothing", file=sys.stderr)
for k in nothing:
    print(f"  matched nothing: {k} -> {ids[k]}", file=sys.stderr)
