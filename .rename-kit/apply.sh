#!/usr/bin/env bash
# Renames our German names to English in a zelsap checkout.
#   apply.sh [TREE] [--commit]
# Runs the map in five steps (files, types, functions, members, variables);
# with --commit each step that changed something becomes one commit.
# Safe to run again: what is already renamed matches nothing.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
TREE=$(cd "${1:-.}" && pwd)
COMMIT=${2:-}
declare -A MESSAGE=(
  [files]="Name our files in English

Files of our own with German names move to the English names of the
glossary; the includes follow. Files named after a form of the original
keep the form's name."
  [type]="Name our types, enumerators and tests in English

One name per concept by the glossary in docs/names.md; the names of the
original (forms, procedures, tables, columns) keep their German spelling."
  [function]="Name our functions in English

The verb leads, as English names read; the original's procedures keep
their names."
  [member]="Name our data members in English"
  [variable]="Name our parameters and locals in English"
)
for step in files type function member variable; do
  if [ -x "$HERE/hand-fixes.sh" ]; then "$HERE/hand-fixes.sh" "$TREE" "before-$step"; fi
  python3 "$HERE/apply.py" "$TREE" --only "$step"
  if [ -x "$HERE/hand-fixes.sh" ]; then "$HERE/hand-fixes.sh" "$TREE" "$step"; fi
  if [ "$COMMIT" = --commit ] && ! git -C "$TREE" diff --quiet HEAD; then
    git -C "$TREE" commit -qam "${MESSAGE[$step]}"
    echo "committed: $step" >&2
  fi
done
