#!/usr/bin/env bash
# Runs a Windows program ($3, with the arguments after it) with wine through the emulator that $2
# names (a CMake list) on a screen of $1 dots per inch, as Windows' display settings set it; the
# screen is set back to 96 afterwards.
set -euo pipefail
dpi=$1
IFS=';' read -ra emulator <<<"$2"
shift 2
set_dpi() {
    "${emulator[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null 2>&1
    # Wine reads it as its server starts.
    if [[ ${emulator[-1]} == *wine-unprivileged.sh ]]; then
        "${emulator[@]}" --end-server
    else
        wineserver -k 2>/dev/null || true
        timeout 60 wineserver -w
    fi
}
trap 'set_dpi 96' EXIT
set_dpi "$dpi"
"${emulator[@]}" "$@"
