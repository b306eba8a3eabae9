#!/usr/bin/env bash
# Start-up time and peak memory of the program against a window with text (the yardstick) and a
# bare window, on X11 (xcb) and on Wayland (weston), inside a D-Bus session as on a desktop.
# ROUNDS (default 30) alternating runs of each. --windows [ROUNDS]: their Windows builds under
# wine instead (scripts/windows/build-windows.sh, as the Windows downloads are built).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/package-build.sh"
bash "$root/scripts/install-deps.sh" --test
if [[ ${1:-} == --windows ]]; then
    bash "$root/scripts/windows/build-windows.sh" quorvel text_window minimal_window >/dev/null
    build=${QUORVEL_WINDOWS_BUILD:-$root/build-cross/windows-qt}
    exec /usr/bin/python3 "$root/scripts/bench/startup_benchmark.py" --wine "$build/quorvel.exe" \
        "$build/text_window.exe" "$build/minimal_window.exe" "${2:-30}"
fi
# Built as the Debian package builds the program (scripts/lib/package-build.sh), the two
# yardsticks too.
build=$root/build-package
package_configure "$build"
# The package's build lists every command it runs: only a failed build's end is shown.
cmake --build "$build" -j "$(nproc)" --target quorvel text_window minimal_window \
    >"$build/build.log" || { tail -n 40 "$build/build.log"; exit 1; }
dbus-run-session -- /usr/bin/python3 "$root/scripts/bench/startup_benchmark.py" \
    "$build/ui/quorvel" "$build/ui/tests/text_window" "$build/ui/tests/minimal_window" "${1:-30}"
