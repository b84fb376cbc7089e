#!/usr/bin/env python3
"""Fails on an include that goes up the layers.

Every library exports all of src/ as its include path, so the compiler lets
any folder include any other; this table is what keeps the layers apart.
A folder may include its own headers and those of the folders listed for
it, nothing else: an include of a folder above, or of a folder the table
does not know, is named with its file and line and the script exits with 1.

The command line, the C interface and the component start an export
through ExportRun with options of their own; none of them may include the
export form or call one of its event procedures (a click, a change, the
form's load), which would run an export the way a clerk drives the window.

    scripts/check-layers.py [ROOT]    (ROOT: the tree to check, by default this one)
"""
import re
import sys
from pathlib import Path

# From the bottom up: each folder of src/ and what it may include.
ALLOWED = {
    "values": set(),
    "files": {"values"},
    "ui": {"values"},
    "common": {"values", "ui"},
    "component": {"values"},
    "payroll": {"values", "files"},
    "data": {"values", "files", "ui", "common", "component"},
    "import": {"values", "files", "ui", "common", "component", "data"},
    "protocol": {"values", "files", "ui", "common", "component", "data", "payroll"},
    "dialogs": {"values", "files", "ui", "common", "component", "data"},
    "export": {"values", "files", "ui", "common", "component", "data", "payroll", "protocol", "dialogs"},
    # The print engine on Qt, a folder of src/qt: it draws the protocol and
    # knows no window.
    "qt/print": {"values", "files", "ui", "common", "component", "data", "payroll", "protocol"},
    "qt": {"values", "files", "ui", "common", "component", "data", "payroll", "protocol", "dialogs", "export",
           "qt/print"},
    # The C interface gets its windows when the shared library is linked,
    # not by including them.
    "abi": {"values", "files", "ui", "common", "component"},
    "cli": set(),
}
# The program on top may use every layer.
ALLOWED_FROM_APP = set(ALLOWED)

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"/]+/)?')
# Where an export is started without the window, and what it must not do there.
RUN_CALLERS = ("app", "src/abi", "src/component")
FORM_HEADER = re.compile(r'^\s*#\s*include\s+"export/frm_zelsap\.h"')
FORM_EVENT = re.compile(r'\b(\w+_(Click|Change)|Form_(Load|Initialize|QueryUnload|KeyDown|Unload))\s*\(')
SOURCES = (".h", ".hpp", ".c", ".cpp")


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix in SOURCES)


def check(root):
    faults = []
    for path in sources(root / "src") + sources(root / "app"):
        rel = path.relative_to(root)
        if rel.parts[0] == "app":
            layer, allowed = "app", ALLOWED_FROM_APP
        else:
            layer = rel.parts[1] if len(rel.parts) > 2 else "src"
            if len(rel.parts) > 3 and "/".join(rel.parts[1:3]) in ALLOWED:
                layer = "/".join(rel.parts[1:3])
            if layer not in ALLOWED:
                faults.append(f"{rel}: the folder {rel.parent} is not in the layer table of scripts/check-layers.py")
                continue
            allowed = ALLOWED[layer] | {layer}
        run_caller = any(rel.as_posix().startswith(folder + "/") for folder in RUN_CALLERS)
        with open(path, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                if run_caller and (FORM_HEADER.match(line) or FORM_EVENT.search(line.split("//")[0])):
                    faults.append(f"{rel}:{number}: drives the export form instead of calling ExportRun: {line.strip()}")
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if match.group(2) and f"{target}/{match.group(2)[:-1]}" in ALLOWED:
                    target = f"{target}/{match.group(2)[:-1]}"
                if target not in allowed:
                    why = "goes up" if target in ALLOWED else "is no layer"
                    faults.append(f"{rel}:{number}: {layer} -> {target}: the include {why}: {line.strip()}")
    return faults


def main():
    if len(sys.argv) > 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root = Path(sys.argv[1] if len(sys.argv) == 2 else Path(__file__).resolve().parent.parent)
    if not (root / "src").is_dir():
        print(f"{root}: no src folder", file=sys.stderr)
        return 2
    faults = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
