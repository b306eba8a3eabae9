#!/usr/bin/env bash
# What quorvel.exe ($1) carries, read with objdump ($2): it imports only known DLLs and API sets,
# which Windows never looks for beside the program, and it names none of the folders that follow
# (the machine's that built it), in either of Windows' encodings.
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
    if grep -qaF -- "$folder" "$program" ||
        grep -qaF -- "$(printf '%s' "$folder" | iconv -t UTF-16LE)" "$program"; then
        echo "FAIL: names $folder"
        status=1
    fi
done
((status == 0)) && echo "1 passed, 0 failed"
exit $status
