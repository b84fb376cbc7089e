#!/usr/bin/env python3
"""Lists renames that may clash in a tree: two old names onto one new name
in one file, or a new name that the file already uses.
    conflicts.py TREE"""
import re, sys
from pathlib import Path
HERE = Path(__file__).resolve().parent
tree = Path(sys.argv[1])
ids = {}
for line in open(HERE / "map.tsv"):
    k, o, n, *where = line.rstrip("\n").split("\t")
    if not where:
        ids[o] = n
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
for p in sorted(tree.rglob("*")):
    if p.suffix not in (".h", ".cpp", ".c") or not p.is_file():
        continue
    text = NOISE.sub(" ", p.read_text(errors="replace"))
    names = set(re.findall(r"[A-Za-z_]\w*", text))
    new_of = {}
    for n in names:
        if n in ids:
            new_of.setdefault(ids[n], []).append(n)
    for new, olds in new_of.items():
        if len(olds) > 1:
            print(f"{p.relative_to(tree)}: merge {new} <- {' '.join(sorted(olds))}")
        if new in names and new not in ids:
            print(f"{p.relative_to(tree)}: exists {new} <- {' '.join(olds)}")
