#!/usr/bin/env bash
# What quorvel.exe ($1) carries, read with objdump ($2): it imports only known DLLs and API sets,
# which Windows never looks for beside the program, it names none of the folders that follow
# (the machine's that built it), in either of Windows' encodings, and it is hardened.
set -euo pipefail
program=$1
objdump=$2
shift 2
status=0
# HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs of Windows 10 and 11.
known=" advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32 msctf
        msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi
        user32 wldap32 wow64 wow64cpu wow64win ws2_32"
known=" ${known//$'\n'/ } "
while read -r dll; do
    name=${dll,,}
    name=${name%.dll}
    [[ $known == *" $name "* || $name == api-ms-win-* ]] && continue
    echo "FAIL: imports $dll, which Windows looks for beside the program first"
    status=1
done < <("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p')
for folder in "$@"; do
    [[ -n $folder ]] || continue
    folder=${folder%/}
    # No shell variable holds the NUL bytes of UTF-16: each byte goes into the pattern as \xNN.
    utf16=$(printf '%s' "$folder" | iconv -t UTF-16LE | od -An -v -tx1 | tr -d ' \n' |
        sed 's/../\\x&/g')
    if grep -qaF -- "$folder" "$program" || LC_ALL=C grep -qaP -- "$utf16" "$program"; then
        echo "FAIL: names $folder"
        status=1
    fi
done
# Hardened as the build asks: the address space laid out at random over the whole 64-bit range
# and no code run from data (DllCharacteristics DYNAMIC_BASE 0x40, HIGH_ENTROPY_VA 0x20 and
# NX_COMPAT 0x100), with the relocations that moving the program needs, and the stack protector,
# whose handler from libssp is linked in: the program is stripped, so it is found by its message.
# awk reads to the end: left early, objdump would die of SIGPIPE and pipefail end the script.
characteristics=$("$objdump" -p "$program" | awk '$1 == "DllCharacteristics" { print $2 }')
if (((0x${characteristics:-0} & 0x160) != 0x160)); then
    echo "FAIL: DllCharacteristics ${characteristics:-missing}, not all of 0x160"
    status=1
fi
if ! "$objdump" -h "$program" | awk '$2 == ".reloc" { found = 1 } END { exit !found }'; then
    echo "FAIL: no .reloc section"
    status=1
fi
if ! grep -qaF '*** stack smashing detected ***' "$program"; then
    echo "FAIL: no stack protector (__stack_chk_fail from libssp)"
    status=1
fi
((status == 0)) && echo "1 passed, 0 failed"
exit $status
