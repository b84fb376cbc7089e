#!/usr/bin/env bash
# Builds the Debian package from a release build (build-package), unpacks it
# into a temporary folder and checks that the files are where the desktop,
# man and bash expect them, that the unpacked zelsap runs its demo export and
# that the package declares what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "package-test: $*" >&2; exit 1; }

cmake --preset package >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/zelsap_*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/zelsap_*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for file in usr/bin/zelsap usr/lib/librdpZELSAP.so usr/include/rdnzelsap_c.h \
            usr/share/man/man1/zelsap.1.gz usr/share/zelsap/zelsap-hilfe.html \
            usr/share/applications/zelsap.desktop usr/share/bash-completion/completions/zelsap; do
  [ -f "$root/$file" ] || fail "$file fehlt im Paket"
done
dynamic=$(readelf -d "$root/usr/bin/zelsap")
! grep -qE 'RPATH|RUNPATH' <<<"$dynamic" || fail "zelsap trägt einen Suchpfad des Builds"

desktop-file-validate "$root/usr/share/applications/zelsap.desktop"
grep -qx 'Exec=zelsap gui --ask-db' "$root/usr/share/applications/zelsap.desktop" || fail "Startmenü startet nicht zelsap gui"
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/zelsap.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "Handbuchseite: $warnings"
fi

# The C header stands alone and the library links.
printf '#include <rdnzelsap_c.h>\nint main(void) { rdnzelsap_release(rdnzelsap_create(NULL)); return 0; }\n' >"$root/abi.c"
cc -o "$root/abi" "$root/abi.c" -I"$root/usr/include" -L"$root/usr/lib" -lrdpZELSAP || fail "C-Schnittstelle"

QT_QPA_PLATFORM=offscreen "$root/usr/bin/zelsap" demo "$root/demo" >"$root/demo.txt" || fail "zelsap demo: $(cat "$root/demo.txt")"
[ -s "$root/demo/transfer/wsasap.txt" ] && [ -s "$root/demo/transfer/wsasap.pdf" ] || fail "zelsap demo schrieb keine SAP-Datei und kein Protokoll"
version=$("$root/usr/bin/zelsap" --version)
grep -q '^zelsap ' <<<"$version" || fail "zelsap --version"

# Completion of a command and of an option, from the unpacked program's help.
completions=$(PATH="$root/usr/bin:$PATH" bash -c '
  source "$1"
  COMP_WORDS=(zelsap exp); COMP_CWORD=1; _zelsap; echo "${COMPREPLY[*]}"
  COMP_WORDS=(zelsap export --ob); COMP_CWORD=2; _zelsap; echo "${COMPREPLY[*]}"' sh \
  "$root/usr/share/bash-completion/completions/zelsap")
[ "$completions" = $'export\n--objects' ] || fail "Vervollständigung: $completions"

depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libsqlcipher0 libmdb3 libcups2 fonts-liberation qt6-translations-l10n; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends nennt $package nicht: $depends"
done
# Every dependency is a real Debian package (installed here by scripts/deps.sh).
for package in $(tr ',' '\n' <<<"$depends" | sed 's/[(|].*//' | xargs); do
  dpkg-query -W "$package" >/dev/null 2>&1 || fail "Abhängigkeit $package gibt es nicht"
done
info=$(dpkg-deb --info "$deb")
grep -qF " Depends: $depends" <<<"$info" || fail "dpkg-deb --info nennt die Abhängigkeiten nicht"
echo "package-test: $(basename "$deb") in Ordnung"
