#!/usr/bin/env bash
# Installs from apt what building (and, with --test, testing) Quorvel info needs and is missing.
set -euo pipefail

packages=(cmake g++ make pkg-config libmpfr-dev qt6-base-dev libqt6svg6 fonts-liberation2)
if [[ ${1:-} == --test ]]; then
    packages+=(libgtest-dev libbenchmark-dev xvfb openbox xdotool xclip wmctrl x11-utils
               imagemagick python3-xlib desktop-file-utils appstream at-spi2-core python3-pyatspi
               dbus-x11)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
