#!/usr/bin/env bash
# What a Windows screen reader reads of quorvel.exe ($1; build-cross/windows-qt's by default):
# the program under wine 10 in a private X display, and a UI Automation client of the project's
# own (ui/tests/win_uia_client.cpp, built here with MinGW-w64 12) printing the window's tree as
# Narrator and NVDA get it, compared with the tree they must get. Needs Debian 13: wine 8 has no
# UI Automation client, MinGW-w64 10 no headers for one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/windows/windows-deps.sh"
source "$root/scripts/lib/x11-session.sh"
apt_install_missing "${wine_packages[@]}" g++-mingw-w64-x86-64-posix "${x11_packages[@]}"
program=$(realpath "${1:-$root/build-cross/windows-qt/quorvel.exe}")
fail() { echo "FAIL: $*"; exit 1; }

x11_start_in_scratch_folder
x86_64-w64-mingw32-g++-posix -O2 -static -municode -o uia_client.exe \
    "$root/ui/tests/win_uia_client.cpp" -luiautomationcore -lole32 -loleaut32 -luuid
cp "$program" quorvel.exe
windows_emulator
IFS=';' read -ra win <<<"$WINDOWS_EMULATOR"
[[ $(id -u) -eq 0 ]] && chown -R 65534:65534 "$SCRATCH"
# The prefix is made by the first program started in it.
"${win[@]}" reg query 'HKCU\Control Panel\Desktop' /v LogPixels >/dev/null 2>&1 || true
"${win[@]}" "$SCRATCH/quorvel.exe" &
program_pid=$!
status=0
tree=$(timeout 120 "${win[@]}" "$SCRATCH/uia_client.exe" 'Quorvel info v1.0 beta') || status=$?
tree=${tree//$'\r'/}
kill "$program_pid" 2>/dev/null || true
[[ $(id -u) -eq 0 ]] && "${win[@]}" --end-server
wait "$program_pid" 2>/dev/null || true
echo "$tree"
((status == 0)) || fail "the UI Automation client ended with $status"

# The main window's tree: the labels first, as the window holds them, then each control in tab
# order, named as its label says it. Wine 10's client answers no property of a pattern
# (E_NOTIMPL for ValueIsReadOnly, ValueValue and IsValuePatternAvailable alike), so that the
# results and the memo are read-only is for tst_accessible to check, in the program's own process
# on the Windows platform: the state it reads is what Qt's value pattern answers.
expected='window "Quorvel info v1.0 beta"
  text "Unit name"
  text "Unit damage"
  text "-"
  text "Attack skill"
  text "Defense skill"
  text "Hit points"
  text "Quantity"
  text "Enemy defense skill"
  text "Total damage"
  text "Program coefficient"
  text "(c) 2000 Quorvel Games"
  edit "Unit name"
  spinner "Unit damage, lowest"
  spinner "Unit damage, highest"
  spinner "Attack skill"
  spinner "Defense skill"
  spinner "Hit points"
  spinner "Quantity"
  spinner "Enemy defense skill"
  button "Calculate"
  button "Save"
  button "Quit"
  edit "Total damage"
  edit "Program coefficient"
  edit "About the program coefficient"
  button "About"'
diff <(echo "$expected") <(echo "$tree") ||
    fail "the tree differs from what a screen reader must get"
echo "1 passed, 0 failed"
