#!/usr/bin/env bash
# Makes the wine prefix $WINEPREFIX, for the user running this, with wine's own fonts in its Fonts
# folder, where Windows keeps its system fonts: Debian's wine looks for them nowhere else, and
# without them "MS Sans Serif" and the caption buttons' Marlett are missing.
set -euo pipefail
timeout 300 wineboot -i >/dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
