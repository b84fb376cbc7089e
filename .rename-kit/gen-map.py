#!/usr/bin/env python3
"""Builds map.tsv from the German names the check finds in a tree.

    gen-map.py TREE > map.tsv

words.tsv: German word -> English (a trailing ! marks a verb, moved to the
front of a function name).  overrides.tsv: old -> new taken as is (ids and
file stems).  Lines in map.tsv: kind<TAB>old<TAB>new (kind id or file).
"""
import importlib.util
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
tree = Path(sys.argv[1]).resolve()
module_source = importlib.util.spec_from_file_location("cn", tree / "scripts" / "check-names.py")
cn = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(cn)

words = {}
for line in open(HERE / "words.tsv", encoding="utf-8"):
    if line.strip() and not line.startswith("#"):
        g, e = line.rstrip("\n").split("\t")
        words[g] = e
overrides = {}
local_overrides = []
for line in open(HERE / "overrides.tsv", encoding="utf-8"):
    if line.strip() and not line.startswith("#"):
        parts = line.rstrip("\n").split("\t")
        if len(parts) > 2:
            local_overrides.append(parts)
        else:
            overrides[parts[0]] = parts[1]

lexicon = cn.Lexicon(cn.glossary(tree))
known = cn.originals(tree)

KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch
char class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not
not_eq nullptr operator or or_eq private protected public register reinterpret_cast requires
return short signed sizeof static static_assert static_cast struct switch template this
thread_local throw true try typedef typeid typename union unsigned using virtual void
volatile wchar_t while xor xor_eq""".split())

PIECE = re.compile(r"_+|[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|[0-9]+")


def styled(english, original):
    """english (camelCase) in the case style of the original word."""
    if original.isupper() and len(original) > 1:
        return re.sub(r"([a-z])([A-Z])", r"\1_\2", english).upper() if "_" in original else english.upper()
    if original[0].isupper():
        return english[0].upper() + english[1:]
    return english[0].lower() + english[1:]


def translate(name):
    pieces = PIECE.findall(name)
    if "".join(pieces) != name:
        return None
    wordidx = [i for i, p in enumerate(pieces) if not p.startswith("_")]
    lower = [pieces[i].lower() for i in wordidx]
    german = set(cn.covered(lower, lexicon, known))
    if not german:
        return name
    # Words inside a name of the original stay.
    keep = set()
    for start in range(len(lower)):
        joined = ""
        for end in range(start, len(lower)):
            joined += lower[end]
            if joined in known:
                keep |= set(range(start, end + 1))
    out = list(pieces)
    verbs = []
    snake = "_" in name.strip("_")
    for k, i in enumerate(wordidx):
        if k in keep:
            continue
        w = lower[k]
        if w in words:
            e = words[w]
            verb = e.endswith("!")
            e = e.rstrip("!")
            if snake and not pieces[i][0].isupper():
                e = re.sub(r"([a-z])([A-Z])", r"\1_\2", e).lower()
            out[i] = styled(e, pieces[i])
            if verb:
                verbs.append(k)
    # German puts the verb last (mwstDatenLaden); English first.
    if not snake and verbs and verbs[-1] == len(wordidx) - 1 and len(wordidx) > 1 \
            and (len(wordidx) - 1) not in keep:
        first, last = wordidx[0], wordidx[-1]
        verb = out[last]
        if lower[0] not in ("set", "is", "has", "get", "on"):
            seq = [out[i] for i in wordidx]
            seq = [seq[-1]] + seq[:-1]
            head = seq[0][0].lower() if name[0].islower() else seq[0][0].upper()
            seq = [head + seq[0][1:]] + [w[0].upper() + w[1:] for w in seq[1:]]
            for i, w in zip(wordidx, seq):
                out[i] = w
    return "".join(out)


def main():
    faults = cn.check(tree, lexicon, known)
    result = {}
    unresolved = []
    stems = set()
    for line in open(HERE / "files.tsv", encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            stems.add(line.split("\t")[0].split("/")[-1])
    for where, number, name, why in faults:
        if number == 0:
            if name.split(".")[0] not in stems:
                print(f"# unresolved file {where}: no line in files.tsv ({why})", file=sys.stderr)
            continue
        new = overrides.get(name) or translate(name)
        if not new or new == name:
            unresolved.append((where, number, name, why))
            continue
        if new in KEYWORDS:
            new = new + "Value"
        result[name] = new
    for name, new in overrides.items():
        if "/" not in name and not name.endswith((".h", ".cpp", ".ui")):
            result.setdefault(name, new)
    # Still German after the words were put in English?
    for name, new in sorted(result.items()):
        left = cn.covered(cn.words_of(new), lexicon, known)
        if left:
            unresolved.append(("", 0, f"{name}->{new}", " ".join(cn.words_of(new)[i] for i in left)))
    # Two old names onto one new one, and chains.
    by_new = {}
    for old, new in result.items():
        by_new.setdefault(new, []).append(old)
    for new, olds in sorted(by_new.items()):
        if len(olds) > 1:
            print(f"# merge {new}: {' '.join(sorted(olds))}", file=sys.stderr)
    for old, new in sorted(result.items()):
        if new in result:
            print(f"# chain {old} -> {new} -> {result[new]}", file=sys.stderr)
    for where, number, name, why in unresolved:
        print(f"# unresolved {where}:{number} {name} ({why})", file=sys.stderr)
    where_of = {name: (w, n) for w, n, name, _ in faults if n}

    def kind(name):
        if name.endswith("_"):
            return "member"
        if name[0].isupper() or name.startswith("zelsap_"):
            return "type"
        w, n = where_of.get(name, (None, 0))
        if w:
            line = (tree / w).read_text(encoding="utf-8", errors="replace").split("\n")[n - 1]
            if re.search(r"\b" + re.escape(name) + r"\s*\(", line):
                return "function"
        return "variable"
    for old, new in sorted(result.items()):
        print(f"{kind(old)}\t{old}\t{new}")
    for old, new, where in local_overrides:
        print(f"{kind(old)}\t{old}\t{new}\t{where}")


main()
