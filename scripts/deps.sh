#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
set -euo pipefail
packages=(build-essential cmake pkg-config libgtest-dev libcli11-dev qt6-base-dev libgl-dev
          libsqlcipher-dev sqlcipher mdbtools-dev mdbtools fonts-liberation poppler-utils
          libcups2-dev cups cups-client cups-bsd cups-filters printer-driver-cups-pdf qt6-translations-l10n
          xvfb xauth clang libclang-rt-14-dev ccache
          libpq-dev postgresql dpkg-dev desktop-file-utils libssl-dev nlohmann-json3-dev
          wngerman wamerican)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
