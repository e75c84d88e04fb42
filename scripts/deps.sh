#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kazetor needs.
# Safe to run again: only missing packages are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build python3
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n
  qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev
  libqscintilla2-qt6-dev qt6-httpserver-dev qt6-websockets-dev
  libsqlite3-dev sqlite3
  libpq-dev postgresql postgresql-contrib
  libicu-dev
  libzip-dev zipcmp unzip
  libzint-dev
  libsodium-dev
  pxlib-dev
  libgtest-dev libbenchmark-dev
  zbar-tools poppler-utils
  fonts-liberation fonts-dejavu
  xvfb xauth x11-apps imagemagick
  chromium
  ccache
  libxlsxwriter-dev python3-openpyxl
  dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
