#!/usr/bin/env bash
# Installs dist/quorvel_*.deb with apt, checks its files, starts the program from its
# installed launcher entry in a private X session, closes it, purges the package and checks
# that nothing of it remains. Changes the system's packages: for CI and throwaway machines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/x11-session.sh"
id=org.example.QuorvelInfo

deb=$(ls "$root"/dist/quorvel_*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || { echo "FAIL: no package in dist/: run scripts/package.sh first"; exit 1; }
export DEBIAN_FRONTEND=noninteractive
apt_install_missing libgtk-3-bin "${x11_packages[@]}"

fail() { echo "FAIL: $*"; exit 1; }

"${APT_SUDO[@]}" apt-get install -y -q "$deb"
files=(/usr/bin/quorvel /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
       /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/man/man1/quorvel.1.gz
       /usr/share/doc/quorvel/copyright /usr/share/doc/quorvel/changelog.gz)
for file in "${files[@]}"; do
    [[ -f $file ]] || fail "$file is not installed"
done
# Built without NDEBUG, the program keeps the core's precondition checks, as the docs say it
# does: the text a broken one stops it with is in it.
grep -qF "precondition broken" /usr/bin/quorvel ||
    fail "/usr/bin/quorvel was built without the core's precondition checks"
installed=$(dpkg-query -L quorvel | while read -r path; do [[ -f $path ]] && echo "$path"; done)

x11_start_in_scratch_folder
# As a menu starts it: by the launcher entry's id, through GIO.
timeout 20 gtk-launch "$id" || fail "gtk-launch could not start $id"
window=$(x11_window "Quorvel info v1.0 beta") || fail "the window did not appear"
pid=$(xdotool getwindowpid "$window")
[[ $(readlink "/proc/$pid/exe") == /usr/bin/quorvel ]] || fail "the window is not /usr/bin/quorvel"
wmctrl -c "Quorvel info v1.0 beta"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "closing the window did not end the program"

"${APT_SUDO[@]}" apt-get purge -y -q quorvel
dpkg-query -W quorvel 2>/dev/null | grep -q . && fail "the package is still known to dpkg"
while read -r path; do
    [[ -e $path ]] && fail "$path remains after purge"
done <<<"$installed"
echo "1 passed, 0 failed"
