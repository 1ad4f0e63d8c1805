#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the workstation need.
# Idempotent and non-interactive; run as root (or with sudo available).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache mold
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-image-formats-plugins qt6-charts-dev
  qt6-webengine-dev qt6-webchannel-dev
  libqt6opengl6-dev
  libgl-dev libxkbcommon-dev
  fonts-wqy-microhei
  libhpdf-dev libgif-dev
  libsqlite3-dev sqlite3
  zlib1g-dev liblzma-dev
  libcurl4-openssl-dev
  libjsoncpp-dev libtinyxml2-dev libtinyxml-dev
  gsoap libgsoap-dev
  liblog4cpp5-dev
  libxlsxwriter-dev python3-openpyxl
  libzip-dev python3-odf
  libssl-dev
  libboost-dev
  dcmtk dicom3tools libxml2-utils poppler-utils zbar-tools
  xvfb openbox x11-utils libxtst6
  python3 python3-numpy python3-scipy
  clang libclang-rt-14-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
