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
# it comes with; then a deployment script's uninstalls, with that program running, into folders
# that were there before, and with the uninstaller's helper held back while a new install writes
# its uninstaller, and what they leave in the temp folder started by hand. Run
# scripts/windows/package-windows.sh first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/windows/windows-deps.sh"
source "$root/scripts/lib/x11-session.sh"
apt_install_missing "${wine_packages[@]}" unzip "${x11_packages[@]}" g++-mingw-w64-x86-64-posix

setup=$(ls "$root"/dist/quorvel-*-setup.exe 2>/dev/null | head -1)
[[ -n $setup ]] ||
    { echo "FAIL: no installer in dist/: run scripts/windows/package-windows.sh first"; exit 1; }
zip=$(ls "$root"/dist/quorvel-*-windows-x86_64.zip 2>/dev/null | head -1)
[[ -n $zip ]] ||
    { echo "FAIL: no zip in dist/: run scripts/windows/package-windows.sh first"; exit 1; }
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
x86_64-w64-mingw32-g++-posix -shared -static -o "$SCRATCH/planted.dll" \
    "$root/ui/tests/win_planted.cpp"
for dll in comctl32 uxtheme userenv setupapi apphelp propsys dwmapi cryptbase oleacc clbcatq \
    ntmarta riched20 version; do
    cp "$SCRATCH/planted.dll" "$SCRATCH/$dll.dll"
done
rm "$SCRATCH/planted.dll"
windows_path() { win winepath -u "$1" 2>/dev/null | tr -d '\r'; }
documents=$(windows_path "$(win cmd /c echo %USERPROFILE%\\Documents | tr -d '\r')")
local_data=$(windows_path "$(win cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
programs=$(windows_path "$(win cmd /c echo %APPDATA% | tr -d '\r')")
programs+="/Microsoft/Windows/Start Menu/Programs"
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
[[ $(x11_copy_text "$main" $((148 + FRAME_BORDER)) \
    $((210 + FRAME_BORDER + FRAME_CAPTION))) == 1 ]] ||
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
    # The folder itself may be gone already.
    left=$(find "$installed" -mindepth 1 -maxdepth 1 ! -name units.qvl ! -name uninstall.exe \
        2>/dev/null) || true
    [[ -z $left ]] || fail "$1: left when its command ended: $left"
    [[ -e "$programs/Quorvel info.lnk" ]] && fail "$1: the shortcut is still there"
    win reg query "$key" >/dev/null 2>&1 && fail "$1: still in the installed programs"
    [[ -e $installed/units.qvl ]] && kept=$installed$'\n'$installed/units.qvl
    for _ in $(seq 100); do
        [[ $(find "$installed" 2>/dev/null) == "$kept" ]] && break
        sleep 0.1
    done
    [[ $(find "$installed" 2>/dev/null) == "$kept" ]] ||
        fail "$1: left behind: $(find "$installed")"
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

# Installed again over the player's list, and uninstalled as it is started from its folder,
# silently: NSIS's uninstaller then runs from a copy of itself and returns at once. Its work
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
x86_64-w64-mingw32-g++-posix -municode -static -o "$SCRATCH/dialogs.exe" \
    "$root/ui/tests/win_dialogs.cpp"
words=$(timeout 120 "${wine[@]}" "$SCRATCH/dialogs.exe" 100 \
    "\"$install_dir\\uninstall.exe\" _?=$install_dir" | tr -d '\r') ||
    fail "the uninstall that pressed its buttons ended with $?"
last_words="Quorvel info was uninstalled. These files in $install_dir were not installed with it"
last_words+=" and stay there:"$'\n'units.qvl
[[ $words == "$last_words" ]] ||
    fail "the uninstaller's last words: '$words'"
win reg query "$key" >/dev/null 2>&1 && fail "still in the installed programs after its last words"

# A file it installed that another program holds open cannot be removed: the program stays among
# the installed ones, with its uninstaller, until it is free.
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before the held file failed"
x86_64-w64-mingw32-g++-posix -municode -static -o "$SCRATCH/holdfile.exe" \
    "$root/ui/tests/win_holdfile.cpp"
mkfifo "$SCRATCH/hold"
win "$SCRATCH/holdfile.exe" "$install_dir\\licences\\SOURCES.txt" <"$SCRATCH/hold" \
    >"$SCRATCH/held" &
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

# Holds the installed uninstaller open, sharing it for reading only, or with "write" for writing
# too, as a virus scanner reading it would: the quiet uninstall's helper can remove it only once it
# is free.
hold_uninstaller() {
    rm -f "$SCRATCH/hold" "$SCRATCH/held"
    mkfifo "$SCRATCH/hold"
    win "$SCRATCH/holdfile.exe" "$install_dir\\uninstall.exe" ${1:-} <"$SCRATCH/hold" \
        >"$SCRATCH/held" &
    holder=$!
    # The pipe's other end in a process of its own: a program started meanwhile (the uninstall's
    # helper, wine's own) would keep it open.
    sleep 600 >"$SCRATCH/hold" &
    hold_end=$!
    for _ in $(seq 300); do grep -q held "$SCRATCH/held" && break; sleep 0.1; done
    grep -q held "$SCRATCH/held" || fail "the uninstaller could not be held open"
}
release_uninstaller() {
    kill $hold_end
    wait $hold_end || true
    wait $holder
}

# An install over one whose uninstaller another program holds open, sharing it for reading only,
# cannot write its own: it ends with 6, where NSIS would go on and leave the entry naming the old
# uninstaller. Held for a moment only, the uninstaller is written once it is free.
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S ||
    fail "the install before the held uninstaller failed"
hold_uninstaller
status=0
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || status=$?
release_uninstaller
[[ $status == 6 ]] || fail "the install over a held uninstaller ended with $status, not 6"
written=$(stat -c %y "$installed/uninstall.exe")
hold_uninstaller
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S &
installer=$!
# Within the 5 seconds the install tries for, however soon it comes to the uninstaller.
sleep 2
release_uninstaller
wait $installer || fail "the install over an uninstaller held for a moment ended with $?"
[[ $(stat -c %y "$installed/uninstall.exe") != "$written" ]] ||
    fail "the install over an uninstaller held for a moment did not write its own"
quiet_uninstall || fail "the uninstall after the held uninstaller ended with $?"
quietly_uninstalled "the uninstall after the held uninstaller"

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
x11_inner_frame "$main" 201 289 ||
    fail "the unpacked program's window is $(x11_client_size "$main")"
click 160 100 # Save
x11_wait_bytes "$portable/units.qvl" "$SCRATCH/expected.qvl" ||
    fail "the unpacked units.qvl holds '$(od -c "$portable/units.qvl" | head -2)'"
click 160 132 # Quit
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Quorvel info v1.0 beta$' \
    >/dev/null 2>&1 || break; sleep 0.1; done

# A deployment script's uninstalls, one after the other, each through the entry's command run by
# cmd: with the zip's program running from Downloads, into folders that were there before, and
# with the uninstaller's helper held back while a new install writes its own uninstaller. The
# temp folder starts empty but for a marker of the test's own, which must stay.
temp=$(windows_path "$(win cmd /c echo %TEMP% | tr -d '\r')")
temp_dir=$(win cmd /c echo %TEMP% | tr -d '\r')
profile=$(windows_path "$(win cmd /c echo %USERPROFILE% | tr -d '\r')")
"${as_user[@]}" find "$temp" -mindepth 1 -delete
printf 'the test'"'"'s own\r\n' | "${as_user[@]}" tee "$temp/marker.txt" >/dev/null
setup_dir="Z:${SCRATCH//\//\\}"
# A command line run through cmd, which ends with its exit code.
through_cmd() {
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$SCRATCH/command.bat"
    timeout 120 "${wine[@]}" cmd /c "$setup_dir\\command.bat"
}
helper_runs() { pgrep -f 'uninstall helper\.exe' >/dev/null; }
helper_ended() {
    for _ in $(seq 400); do helper_runs || return 0; sleep 0.1; done
    fail "$1: the uninstall's helper still runs"
}

# The zip's program from Downloads is another program than the installed one: with it running,
# an install, the quiet uninstall and the uninstall by hand (the entry's UninstallString, each
# button pressed) go on, and leave it running.
(cd "$portable" && exec "${wine[@]}" quorvel.exe) &
main=$(x11_window "Quorvel info v1.0 beta" 30) ||
    fail "the unpacked program started no window again"
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S ||
    fail "installing while the zip's program runs ended with $?"
quiet_uninstall || fail "the quiet uninstall while the zip's program runs ended with $?"
quietly_uninstalled "the quiet uninstall while the zip's program runs"
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S ||
    fail "installing again while the zip's program runs ended with $?"
command=$(win reg query "$key" /v UninstallString 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *UninstallString  *REG_SZ  *//p')
words=$(timeout 120 "${wine[@]}" "$SCRATCH/dialogs.exe" 100 "$command" | tr -d '\r') ||
    fail "the uninstall by hand while the zip's program runs ended with $?"
[[ -z $words ]] || fail "the uninstall by hand while the zip's program runs said '$words'"
quietly_uninstalled "the uninstall by hand while the zip's program runs"
x11_window "Quorvel info v1.0 beta" 1 >/dev/null || fail "the zip's program did not run on"
click 160 132 # Quit
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Quorvel info v1.0 beta$' \
    >/dev/null 2>&1 || break; sleep 0.1; done

# Into the player's empty Desktop, and then into it with a file of theirs: the uninstall removes
# what it installed and leaves the folder, and their file. Into a folder of its own inside one of
# the player's: that folder goes, theirs stays.
desktop=$profile/Desktop
[[ -L $desktop ]] && "${as_user[@]}" rm "$desktop" # wine's link to the home folder
"${as_user[@]}" mkdir -p "$desktop"
through_cmd "\"$setup_dir\\setup.exe\" /S /D=%USERPROFILE%\\Desktop" ||
    fail "the install into the Desktop ended with $?"
[[ -f $desktop/quorvel.exe ]] || fail "nothing was installed into the Desktop"
quiet_uninstall || fail "the uninstall from the empty Desktop ended with $?"
helper_ended "the uninstall from the empty Desktop"
[[ -d $desktop ]] || fail "the uninstall removed the Desktop, which the installer did not make"
[[ -z $(ls -A "$desktop") ]] || fail "left in the Desktop: $(ls -A "$desktop")"
printf 'Mine\r\n' | "${as_user[@]}" tee "$desktop/notes.txt" >/dev/null
through_cmd "\"$setup_dir\\setup.exe\" /S /D=%USERPROFILE%\\Desktop" ||
    fail "the install into the Desktop with a file of the player's ended with $?"
quiet_uninstall || fail "the uninstall from the Desktop with a file of the player's ended with $?"
helper_ended "the uninstall from the Desktop with a file of the player's"
[[ $(ls -A "$desktop") == notes.txt && $(cat "$desktop/notes.txt") == $'Mine\r' ]] ||
    fail "the uninstall from the Desktop left in it: $(ls -A "$desktop")"
"${as_user[@]}" mkdir "$profile/Games"
printf 'Mine\r\n' | "${as_user[@]}" tee "$profile/Games/saved.txt" >/dev/null
through_cmd "\"$setup_dir\\setup.exe\" /S /D=%USERPROFILE%\\Games\\Quorvel" ||
    fail "the install into a folder of its own in Games ended with $?"
quiet_uninstall || fail "the uninstall from Games\\Quorvel ended with $?"
helper_ended "the uninstall from Games\\Quorvel"
[[ $(ls -A "$profile/Games") == saved.txt ]] ||
    fail "the uninstall from Games\\Quorvel left in Games: $(ls -A "$profile/Games")"

# The quiet uninstall's helper held back until a new install has written its uninstaller: once
# the install is whole, and while the install waits for its message to be read, before it has
# made its entry; and with the new install in another folder. The new uninstaller stays, and
# uninstalls.
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before the held helper failed"
hold_uninstaller write
quiet_uninstall || fail "the quiet uninstall with its helper held back ended with $?"
helper_runs || fail "the quiet uninstall started no helper"
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S ||
    fail "the install while the last uninstall's helper was held back ended with $?"
release_uninstaller
helper_ended "the install after the uninstall"
[[ -f $installed/uninstall.exe ]] || fail "the last uninstall's helper removed the new uninstaller"
quiet_uninstall || fail "the new install's quiet uninstall ended with $?"
quietly_uninstalled "the new install's quiet uninstall"

timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before the held helper failed"
hold_uninstaller write
quiet_uninstall || fail "the quiet uninstall with its helper held back ended with $?"
rm -f "$documents/units.qvl" "$SCRATCH/read"
timeout 120 "${wine[@]}" "$SCRATCH/dialogs.exe" 100 "\"$setup_dir\\setup.exe\"" \
    "$setup_dir\\read" >"$SCRATCH/install-words" &
installer=$!
for _ in $(seq 300); do [[ -e $documents/units.qvl ]] && break; sleep 0.1; done
[[ -e $documents/units.qvl ]] || fail "the install by hand made no unit list"
win reg query "$key" >/dev/null 2>&1 && fail "the install by hand made its entry before its message"
release_uninstaller
helper_ended "the install by hand, before its entry"
[[ -f $installed/uninstall.exe ]] ||
    fail "the last uninstall's helper removed the uninstaller of an install without its entry"
: >"$SCRATCH/read"
wait $installer || fail "the install by hand ended with $?"
[[ $(tr -d '\r' <"$SCRATCH/install-words") == "An empty unit list was created: "* ]] ||
    fail "the install by hand said '$(cat "$SCRATCH/install-words")'"
quiet_uninstall || fail "the quiet uninstall of the install by hand ended with $?"
quietly_uninstalled "the quiet uninstall of the install by hand"

timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before the held helper failed"
hold_uninstaller write
quiet_uninstall || fail "the quiet uninstall with its helper held back ended with $?"
through_cmd "\"$setup_dir\\setup.exe\" /S /D=%USERPROFILE%\\Games\\Quorvel" ||
    fail "the install into another folder while the helper was held back ended with $?"
release_uninstaller
helper_ended "the install into another folder"
[[ ! -e $installed ]] || fail "the helper left its own folder: $(find "$installed")"
[[ -f $profile/Games/Quorvel/uninstall.exe ]] ||
    fail "the helper removed the uninstaller of an install in another folder"
quiet_uninstall || fail "the quiet uninstall from Games\\Quorvel ended with $?"
helper_ended "the quiet uninstall from Games\\Quorvel"
[[ $(ls -A "$profile/Games") == saved.txt ]] ||
    fail "the uninstall from Games\\Quorvel left in Games: $(ls -A "$profile/Games")"

# The entry's UninstallString is the uninstaller alone, as package managers read it: with /S
# appended, as Chocolatey runs it, and as a player double-clicks it (each button pressed), the
# uninstaller copies itself into the temp folder and ends at once; the copy removes the install,
# and its helper the copy once it has ended. The temp folder keeps the marker, and at most one
# file besides.
temp_keeps_one() {
    [[ $(cat "$temp/marker.txt") == "the test's own"$'\r' ]] || fail "$1: changed the marker"
    left=$(ls -A "$temp" | grep -vx marker.txt) || true
    [[ $(wc -l <<<"$left") -le 1 && ( -z $left || -f $temp/$left ) ]] ||
        fail "$1: left in the temp folder: ${left//$'\n'/ }"
}
by_copy_uninstalled() {
    for _ in $(seq 300); do [[ -e $installed ]] || break; sleep 0.1; done
    helper_ended "$1"
    for _ in $(seq 100); do pgrep -f 'Un(_.)?\.exe' >/dev/null || break; sleep 0.1; done
    [[ ! -e $installed ]] || fail "$1: left behind: $(find "$installed")"
    [[ -e "$programs/Quorvel info.lnk" ]] && fail "$1: the shortcut is still there"
    win reg query "$key" >/dev/null 2>&1 && fail "$1: still in the installed programs"
    temp_keeps_one "$1"
}
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before /S appended failed"
command=$(win reg query "$key" /v UninstallString 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *UninstallString  *REG_SZ  *//p')
[[ $command == "\"$install_dir\\uninstall.exe\"" ]] ||
    fail "the entry's UninstallString is '$command'"
through_cmd "$command /S" || fail "the uninstall by UninstallString with /S ended with $?"
by_copy_uninstalled "the uninstall by UninstallString with /S"
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S ||
    fail "the install before the double-click failed"
words=$(timeout 120 "${wine[@]}" "$SCRATCH/dialogs.exe" 100 "$command" | tr -d '\r') ||
    fail "the uninstall by double-click ended with $?"
[[ -z $words ]] || fail "the uninstall by double-click said '$words'"
by_copy_uninstalled "the uninstall by double-click"

# What all those uninstalls left in the temp folder: besides the marker, at most one file, which,
# started by hand with or without /S, removes nothing of an install and nothing of the temp
# folder; and the uninstaller copied there, as NSIS copies it when started without _?=, does the
# same, started silently, or as that copy starts it, each button pressed.
[[ $(cat "$temp/marker.txt") == "the test's own"$'\r' ]] || fail "the uninstalls changed the marker"
left=$(ls -A "$temp" | grep -vx marker.txt) || true
[[ $(wc -l <<<"$left") -le 1 && ( -z $left || -f $temp/$left ) ]] ||
    fail "the uninstalls left in the temp folder: $left"
timeout 120 "${wine[@]}" "$SCRATCH/setup.exe" /S || fail "the install before the hand starts failed"
"${as_user[@]}" cp "$installed/uninstall.exe" "$temp/Un.exe"
before=$(traces)
temp_before=$(find "$temp" | sort)
# The messages it showed are left in hand-words.
by_hand() {
    timeout 120 "${wine[@]}" "$SCRATCH/dialogs.exe" 60 "$1" | tr -d '\r' >"$SCRATCH/hand-words" ||
        true
    for _ in $(seq 100); do pgrep -f 'Un\.exe' >/dev/null || break; sleep 0.1; done
    [[ $(traces) == "$before" ]] ||
        fail "$1, started by hand, changed: $(diff <(echo "$before") <(traces))"
    [[ -z $(comm -23 <(echo "$temp_before") <(find "$temp" | sort)) ]] ||
        fail "$1, started by hand, removed:" \
            "$(comm -23 <(echo "$temp_before") <(find "$temp" | sort))"
}
if [[ -n $left ]]; then
    by_hand "\"$temp_dir\\$left\""
    by_hand "\"$temp_dir\\$left\" /S"
fi
by_hand "\"$temp_dir\\Un.exe\" /S"
by_hand "\"$temp_dir\\Un.exe\" _?=$temp_dir"
[[ $(cat "$SCRATCH/hand-words") == "Quorvel info is not installed in $temp_dir." ]] ||
    fail "the uninstaller in the temp folder said '$(cat "$SCRATCH/hand-words")'"
[[ $(cat "$temp/marker.txt") == "the test's own"$'\r' ]] ||
    fail "the hand starts changed the marker"

# The prefix goes with the scratch folder once nothing of wine writes to it any more.
"${as_user[@]}" wineserver -k 2>/dev/null || true
timeout 60 "${as_user[@]}" wineserver -w
echo "1 passed, 0 failed"
