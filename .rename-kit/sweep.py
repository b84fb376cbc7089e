#!/usr/bin/env python3
"""Compiles every translation unit of build-test with -fsyntax-only, two at a
time, and prints the errors: one pass finds what a full build finds one
library at a time.   sweep.py TREE [FILTER]"""
import json, subprocess, sys, shlex
from concurrent.futures import ThreadPoolExecutor
tree = sys.argv[1]
flt = sys.argv[2] if len(sys.argv) > 2 else ""
only = None
if flt.startswith("@"):
    only = {l.strip() for l in open(flt[1:]) if l.strip()}
    flt = ""
cmds = json.load(open(f"{tree}/build-test/compile_commands.json"))
import os
def run(c):
    if flt not in c["file"] or not os.path.exists(c["file"]):
        return ""
    if only is not None and not any(c["file"].endswith("/" + o) for o in only):
        return ""
    args = shlex.split(c["command"])
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False; continue
        if a == "-o":
            skip = True; continue
        if a.startswith("-fsanitize") or a in ("-c",):
            continue
        out.append(a)
    out.append("-fsyntax-only")
    r = subprocess.run(out, cwd=c["directory"], capture_output=True, text=True)
    return r.stderr if r.returncode else ""
seen = set()
with ThreadPoolExecutor(2) as ex:
    for err in ex.map(run, cmds):
        for line in err.splitlines():
            if "error" in line and line not in seen:
                seen.add(line); print(line)
