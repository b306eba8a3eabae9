#!/usr/bin/env bash
# Runs a Windows program (or one of wine's own, by name) under wine as an unprivileged user: root
# passes over a read-only file as if it were writable, which no Windows user can. Used as root in
# place of plain wine.
set -euo pipefail
uid=65534
home=${TMPDIR:-/tmp}/quorvel-wine-$uid
run() {
    setpriv --reuid=$uid --regid=$uid --clear-groups \
        env HOME="$home" WINEPREFIX="$home/prefix" WINEDEBUG=-all "$@"
}
if [[ ! -f $home/prefix/drive_c/windows/Fonts/marlett.ttf ]]; then
    mkdir -p "$home"
    chown $uid:$uid "$home"
    run bash <"$(dirname "$0")/wine-prefix.sh"
fi
# --end-server: ends the user's wineserver and every program under it, so that the next program
# starts a new one on the display it is given: wine's desktop process, which serves the clipboard,
# keeps to the display of the server it started with.
if [[ $1 == --end-server ]]; then
    run wineserver -k 2>/dev/null || true
    run timeout 60 wineserver -w
    exit
fi
# One of wine's own programs (reg, for one) runs as it is.
if [[ ! -f $1 ]]; then
    run wine "$@"
    exit
fi
# A program in a folder of the user's own runs where it is.
if [[ $(stat -c %u "$(dirname "$1")") == "$uid" ]]; then
    run wine "$@"
    exit
fi
# Elsewhere, a copy the user can reach, whatever the folders above the build tree allow, with the
# file that QUORVEL_WINE_COPY names beside it.
copy=$(mktemp -d "$home/run.XXXXXX")
cp "$1" ${QUORVEL_WINE_COPY:+"$QUORVEL_WINE_COPY"} "$copy/"
chown -R $uid:$uid "$copy"
program=$copy/$(basename "$1")
shift
status=0
run wine "$program" "$@" || status=$?
rm -rf "$copy"
exit "$status"
