#!/usr/bin/env bash
# Fixes a pure map cannot do; apply.sh runs it before ("before-STEP") and
# after ("STEP") each step.
#   hand-fixes.sh TREE STEP
set -euo pipefail
TREE=$1
STEP=$2
cd "$TREE"
code_files() { git ls-files -- src app tests bench fuzz tools | grep -E '\.(h|hpp|c|cpp)$' || true; }
case "$STEP" in
  before-type)
    # The scripted cancel answer is the message box's result, not an enum of its own.
    files=$(code_files | xargs grep -l 'Antwort::' 2>/dev/null || true)
    if [ -n "$files" ]; then
      perl -0pi -e '
        s/\bScriptedCancelDialog::Antwort::Ja\b/MsgResult::Yes/g;
        s/\bScriptedCancelDialog::Antwort::Nein\b/MsgResult::No/g;
        s/\bScriptedCancelDialog::Antwort::Schliessen\b/MsgResult::Cancel/g;
        s/\n[ \t]*enum class Antwort \{ Ja, Nein, Schliessen \};//g;
        s/\bAntwort antwort = Antwort::Ja\b/MsgResult antwort = MsgResult::Yes/g;
        s/\bAntwort antwort_;/MsgResult antwort_;/g;
        s/case Antwort::Ja:/case MsgResult::Yes:/g;
        s/case Antwort::Nein:/case MsgResult::No:/g;
        s/([ \t]*)case Antwort::Schliessen:/$1case MsgResult::OK:\n$1case MsgResult::Cancel:/g;
      ' $files
    fi
    h=src/dialogs/cancel_dialog.h
    if [ -f "$h" ] && grep -q 'MsgResult' "$h" && ! grep -q '"ui/message_box.h"' "$h"; then
      perl -pi -e 's|^(#include "component/shared_state.h"\n)|$1#include "ui/message_box.h"\n|' "$h"
    fi
    ;;
  *) ;;
esac
