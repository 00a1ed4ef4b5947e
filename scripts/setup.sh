#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (only the packages that are missing).
# Runs as root or through sudo; a second run installs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql qt6-svg-dev libqt6svg6
  unixodbc tdsodbc freetds-bin postgresql-15
  libsodium-dev libarchive-dev zip
  poppler-utils xvfb xauth x11-apps xdotool imagemagick
  libxml2-dev libxml2-utils libssl-dev
  fonts-dejavu-core fonts-liberation fonts-wine tzdata
)
# Node.js only runs the T-SQL syntax check of the tests; keep a Node.js that is already there.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
