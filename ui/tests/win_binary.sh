#!/usr/bin/env bash
# What quorvel.exe ($1) carries, read with objdump ($4): it imports only known DLLs and API sets,
# which Windows never looks for beside the program, it names none of the folders that follow
# (the machine's that built it), in either of Windows' encodings, and it is hardened, as the same
# program with its symbols ($2) shows function by function, each of the project's own static
# libraries it links (listed in $5, a name and a path a line, tab between) object by object, and
# win_fortified.exe ($3), built with the same flags, for the fortified calls.
set -euo pipefail
program=$1
symbols=$2
fortified_probe=$3
objdump=$4
libraries=$5
shift 5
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
# NX_COMPAT 0x100), with the relocations that moving the program needs.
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
# The stack protector and the fortified calls, counted in the code itself: the functions that end
# in the stack check, whose failure calls __stack_chk_fail, and those that check a buffer's size
# before they write into it, whose failure calls __chk_fail or one of the checking functions
# (__memcpy_chk and the others). The checking functions of libssp themselves are left out.
hardened_functions() {
    "$objdump" -d --no-show-raw-insn "$1" | awk '
        /^[0-9a-f]+ <[^>]+>:$/ {
            name = substr($2, 2, length($2) - 3)
            own = name !~ /^__.*(chk|fail)/
        }
        own && /(call|jmp) .*<__stack_chk_fail>$/ && !(name in protect) { protect[name]; p++ }
        own && /(call|jmp) .*<__(chk_fail|[a-z_]+_chk)>$/ && !(name in fortify) {
            fortify[name]
            f++
        }
        END { print p + 0, f + 0 }'
}
read -r protected fortified < <(hardened_functions "$symbols")
read -r _ probe_fortified < <(hardened_functions "$fortified_probe")
echo "functions with the stack check: $protected; with fortified calls: $fortified" \
    "(win_fortified: $probe_fortified)"
if ((protected == 0)); then
    echo "FAIL: no function has the stack check (-fstack-protector-strong)"
    status=1
fi
# The stack check function by function, in a program or in an archive's objects: each function's
# name (demangled), after "+" where it ends in the check. In a program the call's target is
# resolved; in an object a relocation names it.
stack_checks() {
    "$objdump" -dr -C --no-show-raw-insn "$1" | awk '
        /^[0-9a-f]+ <.*>:$/ {
            name = substr($0, index($0, "<") + 1)
            name = substr(name, 1, length(name) - 2)
            print " " name
        }
        /<__stack_chk_fail>$/ || /\t__stack_chk_fail$/ { print "+" name }' | sort -u
}
# Each library the program links of the project's own: taken out of one of them, the stack
# protector leaves it with no function checked, whatever the count over the whole program.
while IFS=$'\t' read -r library archive; do
    checked=$(stack_checks "$archive" | grep -c '^+' || true)
    echo "$library ($(basename "$archive")): $checked functions with the stack check"
    if ((checked == 0)); then
        echo "FAIL: $library has no function with the stack check (-fstack-protector-strong)"
        status=1
    fi
done <"$libraries"
# The functions of the program's own that hold a local array, each by the start of its name, its
# file and the array: each ends in the check, whatever flags its library or its file was given.
guarded=(
    "AppendUnitLine(TFileCalls&,|calc/unitlist.cpp, the unit-list append: the list's tail"
    "(anonymous namespace)::DecimalText(|calc/calculation.cpp: a coefficient's digits"
    "operator*(TExtended, TExtended)|calc/extended.cpp: the product's limbs for MPFR"
    "SystemDecimalPoint()|ui/decimalseparator.cpp: the decimal symbol from the registry"
    "TForm1::TForm1(|ui/unit1.cpp: the tab order"
)
program_checks=$'\n'$(stack_checks "$symbols")
for entry in "${guarded[@]}"; do
    function=${entry%%|*}
    where=${entry#*|}
    if [[ $program_checks != *$'\n'" $function"* ]]; then
        echo "FAIL: the program has no function $function... ($where)"
        status=1
    elif [[ $program_checks != *$'\n'"+$function"* ]]; then
        echo "FAIL: $function... has no stack check ($where)"
        status=1
    fi
done
if ((probe_fortified == 0)); then
    echo "FAIL: win_fortified's copy is not fortified (-D_FORTIFY_SOURCE)"
    status=1
fi
((status == 0)) && echo "1 passed, 0 failed"
exit $status
