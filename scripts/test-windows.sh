#!/usr/bin/env bash
# Builds the whole program for 64-bit Windows (scripts/windows/build-windows.sh) and tests it
# under wine: the windows' QtTest suites on the Windows platform in a private X display, and the
# real quorvel.exe end to end (ui/tests/wine_program.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/windows/windows-deps.sh"
source "$root/scripts/lib/x11-session.sh"
source "$root/scripts/lib/ctest.sh"

# Wine has no "MS Serif", whose substitute is the machine's Liberation Serif.
# wrestool (icoutils) reads the manifest back from the program.
apt_install_missing "${x11_packages[@]}" locales icoutils python3
bash "$root/scripts/windows/build-windows.sh" quorvel quorvel_symbols win_fortified tst_spinedit \
    tst_form1 tst_form2 tst_accessible tst_look win_settingchange win_holdfile win_planted \
    win_planted_style win_planted_platform
build=$root/build-cross/windows-qt
labels='qtest|wine|binary'
# Wine takes its ANSI code page from the locale it starts in: the locales the tests start in
# (ui/tests/CMakeLists.txt) that the system lacks are made.
languages=$(ctest --test-dir "$build" --show-only=json-v1 -L "$labels" | /usr/bin/python3 -c '
import json, re, sys
languages = set()
for test in json.load(sys.stdin)["tests"]:
    for setting in test.get("properties", []):
        if setting["name"] == "ENVIRONMENT":
            for variable in setting["value"]:
                if match := re.fullmatch(r"LC_ALL=(\w+)\.UTF-8", variable):
                    languages.add(match[1])
print(*sorted(languages))')
for language in $languages; do
    locale -a | grep -qx "$language.utf8" ||
        "${APT_SUDO[@]}" localedef -i "$language" -f UTF-8 "$language.UTF-8"
done
windows_emulator
x11_start_in_scratch_folder
quorvel_ctest windows "$build" -L "$labels"
