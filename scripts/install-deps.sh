#!/usr/bin/env bash
# Installs from apt what building (and, with --test, testing) Quorvel info needs and is missing.
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"

packages=(cmake g++ make pkg-config libmpfr-dev qt6-base-dev libqt6svg6 fonts-liberation2)
# The icon renderer reads the SVG through Qt's image plugin, a package of its own from Debian 13.
(. /etc/os-release && ((${VERSION_ID:-99} >= 13))) && packages+=(qt6-svg-plugins)
if [[ ${1:-} == --test ]]; then
    packages+=(libgtest-dev libbenchmark-dev "${x11_packages[@]}" python3-xlib desktop-file-utils
               appstream at-spi2-core python3-pyatspi dbus-x11 weston qt6-wayland xwayland orca
               qt6-base-private-dev fonts-wine)
fi

apt_install_missing "${packages[@]}"
