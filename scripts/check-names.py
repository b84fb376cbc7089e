#!/usr/bin/env python3
"""Fails on a name of our own that is German.

Every identifier in the C++ code of src/, app/ and tests/ and every file
name there is split into words (camelCase, snake_case, digits). A word that
German knows and English does not fails, unless it is part of a name of the
original, listed in docs/names.md under "Names of the original": such a name
keeps its German spelling and may stand beside English words as a whole
(`FrmZelsapOptionen`, `frm_zelsap_optionen_test.cpp`). Each fault is named
with file, line and identifier and the script exits with 1.

The German words come from the Debian word list wngerman
(/usr/share/dict/ngerman), the English ones from wamerican
(/usr/share/dict/american-english); the lists below mend what they miss.

    scripts/check-names.py [--words] [ROOT]
        ROOT     the tree to check, by default this one
        --words  also print each German word with the identifiers it is in
"""
import re
import sys
from pathlib import Path

GERMAN_LIST = Path("/usr/share/dict/ngerman")
ENGLISH_LIST = Path("/usr/share/dict/american-english")

# German words and short forms that no German list holds but our code used.
GERMAN_EXTRA = {
    "nr", "obnr", "benr", "bnnr", "mwst", "ust", "allg", "kto", "vorschr",
    "bez", "betr", "einst", "mand", "anz", "akt", "ausw", "pruef", "schl",
    "laeufe", "oeffnen", "verwerfen", "uebernehmen", "perioden", "zeile",
    "schreiben", "steuerelement", "steuerelemente",
}

# Words English shares with German that our code meant in German.
GERMAN_ALWAYS = {"datum", "daten", "konto", "summe", "periode", "monat", "lauf"}

# Words German and English share, or that are English in code, which the
# English list lacks. A word here never fails.
ENGLISH_EXTRA = {
    "abi", "ansi", "api", "arg", "args", "ascii", "attr", "auth", "bool",
    "buf", "cfg", "char", "cli", "cmd", "config", "const", "ctx", "cups",
    "db", "dest", "dir", "enum", "env", "eof", "err", "fd", "fn", "func",
    "gui", "html", "http", "idx", "impl", "info", "init", "iter", "jet",
    "json", "lhs", "libmdb", "mdb", "msg", "num", "obj", "opt", "params",
    "pdf", "pos", "ptr", "qt", "rc", "rhs", "sap", "sha", "sql", "sqlite",
    "src", "std", "str", "tmp", "tsan", "txt", "ui", "utf", "val", "var",
    "vec", "zelsap", "rdn", "feb", "nov", "iso", "mac", "unicode", "url", "xml", "ini", "mdbtools", "postgres", "sqlcipher",
    "offscreen", "readahead", "ansi", "euro", "ats", "eur", "pk", "uid",
    "sigterm", "sigint", "errno", "stdin", "stdout", "stderr", "fsync",
    "mkstemp", "argv", "argc", "bom", "crlf", "lf", "cr", "ascii",
    "gtest", "tuple", "mutex", "ok", "nan", "inf", "lsan", "asan", "ubsan",
    "intro", "mini", "extra", "ideal", "normal", "total", "format", "formats",
    "status", "name", "names", "text", "texts", "test", "tests", "form",
    "forms", "option", "options", "post", "pause", "start", "stop", "row",
    "kind", "hand", "arm", "bad", "fast", "gift", "rest", "so", "also",
    "abs", "antialiasing", "chr", "ctrl", "esc", "extern", "nsec", "popen",
    "quint", "splitter", "reg", "dword", "sz",
}

SOURCES = (".h", ".hpp", ".c", ".cpp")
FOLDERS = ("src", "app", "tests")

WORD = re.compile(r"[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|[0-9]+")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Comments, string and character literals: nothing in them is a name.
NOISE = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)
# Where an identifier is most likely declared rather than used.
DECLARED = r"(?:\b(?:class|struct|enum|namespace|using|define|TEST|TEST_F|TEST_P)\b[\s(]*(?:class\s+)?(?:\w+\s*,\s*)?|[\w>&*]\s+[&*]*){}\s*[(;={{,)\[:]"

FOLD = str.maketrans({"ä": "ae", "ö": "oe", "ü": "ue", "ß": "ss",
                      "Ä": "Ae", "Ö": "Oe", "Ü": "Ue"})


def words_of(name):
    return [w.lower() for part in name.split("_") for w in WORD.findall(part)]


def load(path, common_only=False):
    """The words of a list, folded; common_only: leave out names (Knopf, Klein)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            return {line.strip().translate(FOLD).lower().removesuffix("'s")
                    for line in text if line.strip()
                    and not (common_only and line[0].isupper())}
    except OSError:
        print(f"{path}: missing; install the Debian packages wngerman and wamerican",
              file=sys.stderr)
        sys.exit(2)


class Lexicon:
    def __init__(self, glossary=()):
        english = load(ENGLISH_LIST, common_only=True) | ENGLISH_EXTRA
        german = load(GERMAN_LIST)
        self.english = english
        self.german = german
        self.only_german = ({w for w in german if len(w) >= 3} - english) | GERMAN_EXTRA \
            | (set(glossary) - english) | GERMAN_ALWAYS
        self.english -= GERMAN_ALWAYS
        self.german |= self.only_german
        self.glossary = set(glossary) - english
        self.cache = {}

    def is_german(self, word):
        if word in self.cache:
            return self.cache[word]
        self.cache[word] = result = self._is_german(word)
        return result

    def _is_german(self, word):
        if word.isdigit() or word in self.english:
            return False
        if word in self.only_german:
            return True
        # A plural or case ending on a word only the glossary knows
        # (Vorschreibungen, Bestandnehmers).
        for ending in ("en", "n", "s", "e", "es", "er"):
            if word.endswith(ending) and word[:-len(ending)] in self.glossary:
                return True
        if len(word) < 8 or word in self.german:
            return False
        # A German compound the list does not hold whole (Periodenwahl):
        # two German parts, at least one of them not English, perhaps
        # joined by an s.
        for cut in range(4, len(word) - 3):
            head, tail = word[:cut], word[cut:]
            for h in (head, head[:-1] if head.endswith("s") else None):
                if h and len(h) >= 4 and h in self.german and tail in self.german \
                        and (h in self.only_german or tail in self.only_german) \
                        and not (h in self.english and tail in self.english):
                    return True
        return False


def glossary(root):
    """The German words of the glossary's left column."""
    text = (root / "docs" / "names.md").read_text(encoding="utf-8")
    match = re.search(r"^## Glossary\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    found = set()
    for row in (match.group(1) if match else "").splitlines():
        if row.startswith("|") and not row.startswith("|--"):
            left = row.split("|")[1]
            found |= {w.translate(FOLD).lower() for w in re.findall(r"[^\W\d_]{3,}", left)}
    return found - {"german", "original", "users", "texts", "der", "die", "das",
                    "mit", "dem", "des", "eines", "letzten"}


def originals(root):
    """The names of the original, each as its list of words."""
    doc = root / "docs" / "names.md"
    try:
        text = doc.read_text(encoding="utf-8")
    except OSError:
        print(f"{doc}: missing", file=sys.stderr)
        sys.exit(2)
    match = re.search(r"^## Names of the original\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not match:
        print(f"{doc}: no section '## Names of the original'", file=sys.stderr)
        sys.exit(2)
    names = set()
    for quoted in re.findall(r"`([^`]+)`", match.group(1).translate(FOLD)):
        for name in IDENTIFIER.findall(quoted):
            names.add("".join(words_of(name)))
    return names


def covered(words, lexicon, known):
    """Indexes of the German words that no name of the original covers."""
    german = [i for i, w in enumerate(words) if lexicon.is_german(w)]
    if not german:
        return []
    free = set(german)
    # Compared as joined words, so that letzter_monatstag finds LetzterMonatsTag.
    for start in range(len(words)):
        joined = ""
        for end in range(start, len(words)):
            joined += words[end]
            if joined in known:
                free -= set(range(start, end + 1))
    return sorted(free)


def sources(root):
    for folder in FOLDERS:
        base = root / folder
        if base.is_dir():
            yield from sorted(p for p in base.rglob("*") if p.is_file())


def strip_noise(text):
    # Keep the line breaks so that line numbers stay right.
    return NOISE.sub(lambda m: "\n" * m.group(0).count("\n") + " ", text)


def check(root, lexicon, known):
    faults = []
    first = {}      # identifier -> (path, line) of its first use
    declared = {}   # identifier -> (path, line) where it looks declared
    for path in sources(root):
        rel = path.relative_to(root)
        stem = path.name.split(".")[0]
        stem_words = words_of(stem)
        free = covered(stem_words, lexicon, known)
        if free and path.suffix in SOURCES + (".ui",):
            faults.append((str(rel), 0, path.name, " ".join(stem_words[i] for i in free)))
        if path.suffix not in SOURCES:
            continue
        code = strip_noise(path.read_text(encoding="utf-8", errors="replace"))
        lines = code.split("\n")
        for number, line in enumerate(lines, 1):
            for name in set(IDENTIFIER.findall(line)):
                if name not in first:
                    first[name] = (str(rel), number)
                if name not in declared and re.search(
                        DECLARED.format(re.escape(name)), line):
                    declared[name] = (str(rel), number)
    for name in sorted(first):
        words = words_of(name)
        free = covered(words, lexicon, known)
        if free:
            where, number = declared.get(name, first[name])
            faults.append((where, number, name, " ".join(words[i] for i in free)))
    return faults


def main():
    args = sys.argv[1:]
    show_words = "--words" in args
    args = [a for a in args if a != "--words"]
    if len(args) > 1:
        print(__doc__.strip().splitlines()[-3].strip(), file=sys.stderr)
        return 2
    root = Path(args[0] if args else Path(__file__).resolve().parent.parent)
    if not (root / "src").is_dir():
        print(f"{root}: no src folder", file=sys.stderr)
        return 2
    lexicon = Lexicon(glossary(root))
    faults = check(root, lexicon, originals(root))
    for where, number, name, why in sorted(faults):
        line = f":{number}" if number else ""
        print(f"{where}{line}: {name}: German ({why}); English name or a name of the "
              f"original listed in docs/names.md", file=sys.stderr)
    if show_words:
        by_word = {}
        for _, _, name, why in faults:
            for w in why.split():
                by_word.setdefault(w, set()).add(name)
        for w in sorted(by_word):
            print(f"{w}: {' '.join(sorted(by_word[w]))}")
    if faults:
        print(f"{len(faults)} German names of our own", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
