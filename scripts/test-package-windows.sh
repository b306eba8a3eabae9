#!/usr/bin/env bash
# The Windows installer under wine, in a private X session: a silent install for the current user
# from a folder where a DLL of the name of each DLL the installer's stub loads was planted,
# the Start-menu shortcut's program started as the shortcut starts it (in the Documents folder,
# where the installer made an empty units.qvl), a calculation and a Save, then the entry's quiet
# uninstall as a script runs it, which removes nothing while the program runs and otherwise leaves
# only that units.qvl and one of the player's beside the program, as the silent uninstall that
# Settings starts does, and which an uninstall pressing through its windows names last, and one
# that keeps its entry while a file it installed is held open; then the portable zip unpacked
# into Downloads, its program started there as Explorer starts it, and a Save into the unit list
# it comes with. Run scripts/windows/package-windows.sh first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/windows/windows-deps.sh"
source "$root/scripts/lib/x11-session.sh"
apt_install_missing "${wine_packages[@]}" unzip "${x11_packages[@]}" g++-mingw-w64-x86-64-posix

setup=$(ls "$root"/dist/quorvel-*-setup.exe 2>/dev/null | head -1)
[[ -n $setup ]] || { echo "FAIL: no installer in dist/: run scripts/windows/package-windows.sh first"; exit 1; }
zip=$(ls "$root"/dist/quorvel-*-windows-x86_64.zip 2>/dev/null | head -1)
[[ -n $zip ]] || { echo "FAIL: no zip in dist/: run scripts/windows/package-windows.sh first"; exit 1; }
fail() { echo "FAIL: $*"; exit 1; }

# A wine prefix of this test's own, for a user who has never installed the program.
x11_start_in_scratch_folder
# Wine makes the user's home the Documents folder: the list there is the installer's to make.
rm units.qvl
export WINEPREFIX=$SCRATCH/prefix WINEDEBUG=-all
as_user=(env)
if [[ $(id -u) -eq 0 ]]; then
    chown 65534:65534 "$SCRATCH"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$SCRATCH")
fi
wine=("${as_user[@]}" wine)
# No call to wine may hang the test: each has a time-out of its own.
win() { timeout -k 10 120 "${wine[@]}" "$@"; }
# Read here: the user may not reach the clone.
"${as_user[@]}" bash <"$root/scripts/windows/wine-prefix.sh"
cp "$setup" "$SCRATCH/setup.exe"
# NSIS's stub imports COMCTL32, through its manifest from the system's side-by-side store, and loads
# the others from the system folder only, once it has made that the only folder to load from.
x86_64-w64-mingw32-g++-posix -shared -static -o "$SCRATCH/planted.dll" "$root/ui/tests/win_planted.cpp"
for dll in comctl32 uxtheme userenv setupapi apphelp propsys dwmapi cryptbase oleacc clbcatq \
    ntmarta riched20 version; do
    cp "$SCRATCH/planted.dll" "$SCRATCH/$dll.dll"
done
rm "$SCRATCH/planted.dll"
windows_path() { win winepath -u "$1" 2>/dev/null | tr -d '\r'; }
documents=$(windows_path "$(win cmd /c echo %USERPROFILE%\\Documents | tr -d '\r')")
local_data=$(windows_path "$(win cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
programs=$(windows_path "$(win cmd /c echo %APPDATA% | tr -d '\r')")"/Microsoft/Windows/Start Menu/Programs"
installed="$local_data/Programs/Quorvel info"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.example.QuorvelInfo'

timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the silent install failed"
marks=$(cd "$SCRATCH" && ls -- *.loaded 2>/dev/null) || true
[[ -z $marks ]] || fail "the installer loaded what was planted beside it: ${marks//$'\n'/ }"
for file in quorvel.exe uninstall.exe licences/SOURCES.txt licences/qt6-base-copyright.txt \
    licences/gmp-copyright.txt licences/mpfr-copyright.txt licences/mingw-w64-copyright.txt; do
    [[ -f $installed/$file ]] || fail "$file is not installed"
done
[[ -f "$programs/Quorvel info.lnk" ]] || fail "no Start-menu shortcut"
[[ -f $documents/units.qvl && ! -s $documents/units.qvl ]] || fail "no empty units.qvl in Documents"
win reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "not in the installed programs"

# As the Start menu starts it: through the shortcut, in its working folder.
win start /unix "$programs/Quorvel info.lnk" &
main=$(x11_window "Quorvel info v1.0 beta" 30) || fail "the shortcut started no window"
x11_wait_active "$main" || fail "the main window did not become active"
x11_inner_frame "$main" 201 289 || fail "the main window is $(x11_client_size "$main")"
click() { x11_click "$main" $(($1 + FRAME_BORDER)) $(($2 + FRAME_BORDER + FRAME_CAPTION)); }
click 160 67 # Calculate, with the figures it starts with
[[ $(x11_copy_text "$main" $((148 + FRAME_BORDER)) $((210 + FRAME_BORDER + FRAME_CAPTION))) == 1 ]] ||
    fail "the coefficient of the first figures"
click 160 100 # Save
printf 'Unit%17s1\r\n' '' >"$SCRATCH/expected.qvl"
x11_wait_bytes "$documents/units.qvl" "$SCRATCH/expected.qvl" ||
    fail "Documents\\units.qvl holds '$(od -c "$documents/units.qvl" | head -2)'"
# While the program runs, installing and uninstalling ask to close it; silently, they give up and
# leave everything as it was.
status=0
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || status=$?
[[ $status == 2 ]] || fail "installing while the program runs ended with $status, not 2"
# The entry's quiet uninstall as a script or a package manager runs it: the command line read from
# the registry, run through cmd, which waits for it and ends with its exit code.
quiet_uninstall() {
    local command
    command=$(win reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *QuietUninstallString  *REG_SZ  *//p')
    [[ -n $command ]] || fail "the entry has no QuietUninstallString"
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$command" >"$SCRATCH/quiet-uninstall.bat"
    timeout 120 "${wine[@]}" cmd /c "Z:${SCRATCH//\//\\}\\quiet-uninstall.bat"
}
# When the quiet uninstall's command ends, the program, its licences, its shortcut and its entry
# are gone; its uninstaller, which Windows lets nothing remove while it runs, follows once it has
# ended, and with it the folder, unless the player's units.qvl keeps it.
quietly_uninstalled() {
    local left kept=
    left=$(find "$installed" -mindepth 1 -maxdepth 1 ! -name units.qvl ! -name uninstall.exe)
    [[ -z $left ]] || fail "$1: left when its command ended: $left"
    [[ -e "$programs/Quorvel info.lnk" ]] && fail "$1: the shortcut is still there"
    win reg query "$key" >/dev/null 2>&1 && fail "$1: still in the installed programs"
    [[ -e $installed/units.qvl ]] && kept=$installed$'\n'$installed/units.qvl
    for _ in $(seq 100); do
        [[ $(find "$installed" 2>/dev/null) == "$kept" ]] && break
        sleep 0.1
    done
    [[ $(find "$installed" 2>/dev/null) == "$kept" ]] || fail "$1: left behind: $(find "$installed")"
}
# What the program leaves where it is installed, and where the player finds it.
traces() {
    find "$installed" "$programs" "$documents/units.qvl" | sort
    win reg query "$key" 2>/dev/null | tr -d '\r'
}
before=$(traces)
status=0
quiet_uninstall || status=$?
[[ $status == 2 ]] || fail "the quiet uninstall while the program runs ended with $status, not 2"
[[ $(traces) == "$before" ]] ||
    fail "the quiet uninstall while the program runs changed: $(diff <(echo "$before") <(traces))"
click 160 132 # Quit
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Quorvel info v1.0 beta$' \
    >/dev/null 2>&1 || break; sleep 0.1; done

# A unit list of the player's beside the program, as the zip keeps one: the uninstaller removes
# everything else, and leaves it in its folder.
printf 'Mine                 2\r\n' | "${as_user[@]}" tee "$installed/units.qvl" >/dev/null
quiet_uninstall || fail "the quiet uninstall ended with $?"
quietly_uninstalled "the quiet uninstall"
[[ $(cat "$installed/units.qvl") == $'Mine                 2\r' ]] ||
    fail "the player's units.qvl holds '$(od -c "$installed/units.qvl" | head -2)'"
[[ -f $documents/units.qvl ]] || fail "the quiet uninstall removed Documents\\units.qvl"

# Installed again over the player's list, and uninstalled as the installed programs' list starts
# it, silently: NSIS's uninstaller then runs from a copy of itself and returns at once. Its work
# is waited for, whose last removal is the licences' folder, after the uninstaller, the shortcut
# and the entry.
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install over the player's list failed"
[[ -f $installed/units.qvl ]] || fail "the install removed the player's units.qvl"
timeout 120 "${wine[@]}" "$installed/uninstall.exe" /S || fail "the silent uninstall failed"
for _ in $(seq 300); do [[ -e $installed/licences ]] || break; sleep 0.1; done
[[ $(ls -A "$installed") == units.qvl ]] || fail "left behind: $(find "$installed")"
[[ $(cat "$installed/units.qvl") == $'Mine                 2\r' ]] ||
    fail "the player's units.qvl holds '$(od -c "$installed/units.qvl" | head -2)'"
[[ -e "$programs/Quorvel info.lnk" ]] && fail "the shortcut is still there"
win reg query "$key" >/dev/null 2>&1 && fail "still in the installed programs"
[[ -f $documents/units.qvl ]] || fail "the uninstaller removed units.qvl"

# Installed once more, and uninstalled as a player does, pressing each button the uninstaller
# shows: its last words name the list it leaves.
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before the buttons failed"
install_dir=$(win cmd /c echo %LOCALAPPDATA%\\Programs\\Quorvel info | tr -d '\r')
x86_64-w64-mingw32-g++-posix -municode -static -o "$SCRATCH/dialogs.exe" "$root/ui/tests/win_dialogs.cpp"
words=$(timeout 120 "${wine[@]}" "$SCRATCH/dialogs.exe" 100 "\"$install_dir\\uninstall.exe\" _?=$install_dir" | tr -d '\r') ||
    fail "the uninstall that pressed its buttons ended with $?"
[[ $words == "Quorvel info was uninstalled. These files in $install_dir were not installed with it and stay there:"$'\n'units.qvl ]] ||
    fail "the uninstaller's last words: '$words'"
win reg query "$key" >/dev/null 2>&1 && fail "still in the installed programs after its last words"

# A file it installed that another program holds open cannot be removed: the program stays among
# the installed ones, with its uninstaller, until it is free.
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before the held file failed"
x86_64-w64-mingw32-g++-posix -municode -static -o "$SCRATCH/holdfile.exe" "$root/ui/tests/win_holdfile.cpp"
mkfifo "$SCRATCH/hold"
win "$SCRATCH/holdfile.exe" "$install_dir\\licences\\SOURCES.txt" <"$SCRATCH/hold" >"$SCRATCH/held" &
holder=$!
exec 9>"$SCRATCH/hold"
for _ in $(seq 300); do grep -q held "$SCRATCH/held" && break; sleep 0.1; done
grep -q held "$SCRATCH/held" || fail "the licence could not be held open"
status=0
quiet_uninstall || status=$?
exec 9>&-
wait $holder
[[ $status == 4 ]] || fail "uninstalling with a file held open ended with $status, not 4"
[[ -f $installed/licences/SOURCES.txt && -f $installed/uninstall.exe ]] ||
    fail "uninstalling with a file held open removed it or the uninstaller"
win reg query "$key" >/dev/null 2>&1 || fail "uninstalling with a file held open removed its entry"
quiet_uninstall || fail "the uninstall once the file was free ended with $?"
quietly_uninstalled "the uninstall once the file was free"

# A Documents folder the installer may not write: it says the list could not be made.
rm "$documents/units.qvl"
chmod a-w "$documents"
status=0
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || status=$?
chmod u+w "$documents"
[[ $status == 3 ]] || fail "an install that could not make the list ended with $status, not 3"
[[ -e $documents/units.qvl ]] && fail "a unit list was made in a read-only Documents"
[[ -f $installed/quorvel.exe ]] || fail "the program was not installed beside the failed list"
# With no file of the player's beside the program, its folder goes too.
rm "$installed/units.qvl"
quiet_uninstall || fail "the uninstall after it failed ended with $?"
quietly_uninstalled "the uninstall after it failed"

# The portable zip as a player meets it: unpacked where downloads land, started from its folder.
downloads=$(windows_path "$(win cmd /c echo %USERPROFILE%\\Downloads | tr -d '\r')")
"${as_user[@]}" mkdir -p "$downloads"
cp "$zip" "$SCRATCH/portable.zip"
"${as_user[@]}" unzip -q "$SCRATCH/portable.zip" -d "$downloads" || fail "the zip did not unpack"
portable=$(ls -d "$downloads"/quorvel-*/)
[[ -f $portable/units.qvl && ! -s $portable/units.qvl ]] || fail "the zip holds no empty units.qvl"
(cd "$portable" && exec "${wine[@]}" quorvel.exe) &
main=$(x11_window "Quorvel info v1.0 beta" 30) || fail "the unpacked program started no window"
x11_wait_active "$main" || fail "the unpacked program's window did not become active"
x11_inner_frame "$main" 201 289 || fail "the unpacked program's window is $(x11_client_size "$main")"
click 160 100 # Save
x11_wait_bytes "$portable/units.qvl" "$SCRATCH/expected.qvl" ||
    fail "the unpacked units.qvl holds '$(od -c "$portable/units.qvl" | head -2)'"
click 160 132 # Quit
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Quorvel info v1.0 beta$' \
    >/dev/null 2>&1 || break; sleep 0.1; done
# The prefix goes with the scratch folder once nothing of wine writes to it any more.
"${as_user[@]}" wineserver -k 2>/dev/null || true
timeout 60 "${as_user[@]}" wineserver -w
echo "1 passed, 0 failed"
