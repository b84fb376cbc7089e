#!/usr/bin/env bash
# The layer check on a tree of its own: includes that go down pass, one
# that goes up fails naming its file, line and the two layers; and the real
# tree passes.
set -euo pipefail
script=$1
real_root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$script" "$real_root" || fail "the real tree breaks its layers"

mkdir -p "$tmp/src/values" "$tmp/src/export" "$tmp/app"
printf '#pragma once\n#include <string>\n' >"$tmp/src/values/currency.h"
printf '#include "values/currency.h"\n#include "export/sap_file.h"\n' >"$tmp/src/export/sap_file.cpp"
printf '#include "export/sap_file.h"\n#include "lokal.h"\n' >"$tmp/app/main.cpp"
"$script" "$tmp" 2>"$tmp/out" || fail "includes that go down are refused: $(cat "$tmp/out")"

# Upward, once in a header and once indented further down a source.
printf '#pragma once\n#include <string>\n#include "export/sap_file.h"\n' >"$tmp/src/values/currency.h"
printf '#include "values/currency.h"\n\n  #  include "qt/display.h"\n' >>"$tmp/src/export/sap_file.cpp"
status=0
"$script" "$tmp" 2>"$tmp/out" || status=$?
[ "$status" = 1 ] || fail "exit $status for includes that go up"
grep -q '^src/values/currency.h:3: values -> export' "$tmp/out" || fail "header not named: $(cat "$tmp/out")"
grep -q '^src/export/sap_file.cpp:5: export -> qt' "$tmp/out" || fail "source not named: $(cat "$tmp/out")"
[ "$(wc -l <"$tmp/out")" = 2 ] || fail "more than the two faults named: $(cat "$tmp/out")"

# The print engine, a folder of src/qt, may not include the windows, nor
# may a layer below src/qt include it.
rm "$tmp/src/values/currency.h" "$tmp/src/export/sap_file.cpp"
mkdir -p "$tmp/src/qt/print" "$tmp/src/qt/forms" "$tmp/src/protocol"
printf '#include "qt/forms/frm_kill.h"\n#include "protocol/page_frame.h"\n' >"$tmp/src/qt/print/page_sink.cpp"
printf '#include "qt/print/page_sink.h"\n' >"$tmp/src/qt/forms/frm_kill.cpp"
printf '#include "qt/print/page_sink.h"\n' >"$tmp/src/protocol/page_frame.cpp"
status=0
"$script" "$tmp" 2>"$tmp/out" || status=$?
[ "$status" = 1 ] || fail "exit $status for includes that go up from or into the print engine"
grep -q '^src/qt/print/page_sink.cpp:1: qt/print -> qt:' "$tmp/out" || fail "print engine -> windows not named: $(cat "$tmp/out")"
grep -q '^src/protocol/page_frame.cpp:1: protocol -> qt/print:' "$tmp/out" || fail "protocol -> print engine not named: $(cat "$tmp/out")"
[ "$(wc -l <"$tmp/out")" = 2 ] || fail "more than the two faults named: $(cat "$tmp/out")"
rm -r "$tmp/src/qt" "$tmp/src/protocol"
touch "$tmp/src/values/currency.h" "$tmp/src/export/sap_file.cpp"

# A folder the table does not know is refused until it is given a place.
rm "$tmp/src/values/currency.h" "$tmp/src/export/sap_file.cpp"
mkdir "$tmp/src/neu"
printf '#include "values/currency.h"\n' >"$tmp/src/neu/neu.cpp"
status=0
"$script" "$tmp" 2>"$tmp/out" || status=$?
[ "$status" = 1 ] && grep -q 'src/neu' "$tmp/out" || fail "an unknown folder passes (exit $status): $(cat "$tmp/out")"
rm -r "$tmp/src/neu"

# The command line, the C interface and the component call ExportRun; a
# form's event procedure or the form's header there is refused, elsewhere not.
mkdir -p "$tmp/src/abi" "$tmp/src/qt"
printf '#include "export/export_run.h"\nvoid f(ExportRun& r) { r.run({}); } // not form.cmdOK_Click()\n' >"$tmp/app/main.cpp"
printf 'void g(F& form) { form.cmdOK_Click(); }\n' >"$tmp/src/qt/window.cpp"
"$script" "$tmp" 2>"$tmp/out" || fail "a run called through ExportRun is refused: $(cat "$tmp/out")"
printf 'void f(F& form)\n{\n    form.Form_Load();\n}\n' >"$tmp/app/main.cpp"
printf '#include "export/frm_zelsap.h"\n' >"$tmp/app/form.cpp"
printf 'void h(F& form) { form.cmdBeenden_Click(); }\n' >"$tmp/src/abi/c.cpp"
status=0
"$script" "$tmp" 2>"$tmp/out" || status=$?
[ "$status" = 1 ] || fail "exit $status for a form driven from the command line"
grep -q '^app/main.cpp:3: drives the export form' "$tmp/out" || fail "event call not named: $(cat "$tmp/out")"
grep -q '^app/form.cpp:1: drives the export form' "$tmp/out" && grep -q '^src/abi/c.cpp:1: drives' "$tmp/out" || fail "form header or abi call not named: $(cat "$tmp/out")"
[ "$(wc -l <"$tmp/out")" = 3 ] || fail "more than the three faults named: $(cat "$tmp/out")"
echo "layer check: passed"
