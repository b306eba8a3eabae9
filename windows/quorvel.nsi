; The installer of Quorvel info for Windows: for the current user, with no administrator rights.
; makensis -DSTAGE=<folder of quorvel.exe and licences\> -DUNINSTALL_LIST=<a RemoveInstalled
; line for each licence> -DOUTFILE=<setup.exe> quorvel.nsi: as scripts/windows/package-windows.sh does
; A 64-bit installer for a 64-bit program: it runs where the program does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "Quorvel info"
!define VERSION "1.0.0 beta"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\org.example.QuorvelInfo"

!include FileFunc.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion 1.0.0.0
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} setup"
VIAddVersionKey CompanyName "Quorvel Games"
VIAddVersionKey LegalCopyright "(c) 2000 Quorvel Games"

; No folder to choose: the one folder of the user's own programs, which needs no administrator.
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The program's files cannot be replaced or removed while it runs: asks the player to close it,
; and gives up when they cancel (as a silent run does).
!macro CloseTheProgram un
Function ${un}CloseTheProgram
running:
    FindWindow $0 "" "Quorvel info v1.0 beta"
    StrCmp $0 0 done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY running
    SetErrorLevel 2
    Quit
done:
FunctionEnd
!macroend
!insertmacro CloseTheProgram ""
!insertmacro CloseTheProgram "un."

Section
    Call CloseTheProgram
    SetOutPath "$INSTDIR"
    File "${STAGE}\quorvel.exe"
    SetOutPath "$INSTDIR\licences"
    File "${STAGE}\licences\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The unit list lives in the user's Documents folder, the shortcut's working folder.
    IfFileExists "$DOCUMENTS\units.qvl" listExists
    ClearErrors
    FileOpen $0 "$DOCUMENTS\units.qvl" w
    IfErrors listFailed
    FileClose $0
    DetailPrint "Created an empty unit list, $DOCUMENTS\units.qvl"
    MessageBox MB_OK|MB_ICONINFORMATION "An empty unit list was created: $DOCUMENTS\units.qvl" /SD IDOK
    Goto listDone
listFailed:
    DetailPrint "Could not create the unit list $DOCUMENTS\units.qvl"
    MessageBox MB_OK|MB_ICONEXCLAMATION "The unit list could not be created: $DOCUMENTS\units.qvl$\r$\nSave needs that file: create an empty file of that name, or allow the installer to write in Documents." /SD IDOK
    SetErrorLevel 3
    Goto listDone
listExists:
    DetailPrint "The unit list is $DOCUMENTS\units.qvl"
listDone:

    SetOutPath "$DOCUMENTS"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quorvel.exe" "" "$INSTDIR\quorvel.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quorvel Games"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    ; Run without _?=, the uninstaller starts a copy of itself in the temp folder and ends at once,
    ; with 0: run in place, it ends when its work does, with that work's exit code.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes a file the installer put there; the first that stays (in use) is kept in $R0.
!macro RemoveInstalled FILE
    Delete "${FILE}"
    IfFileExists "${FILE}" 0 +3
    StrCmp $R0 "" 0 +2
    StrCpy $R0 "${FILE}"
!macroend

; Appends to $R1 a line for each entry of folder $0, named as $1 followed by its name, but for
; the entries named $2 and $5 (the installer's own).
Function un.ListFolder
    FindFirst $3 $4 "$0\*.*"
entry:
    StrCmp $4 "" listed
    StrCmp $4 "." next
    StrCmp $4 ".." next
    StrCmp $4 $2 next
    StrCmp $4 $5 next
    StrCpy $R1 "$R1$\r$\n$1$4"
next:
    FindNext $3 $4
    Goto entry
listed:
    FindClose $3
FunctionEnd

; Set when everything the installer put there is gone but the uninstaller, which runs in place.
Var LeftItself

; Windows neither deletes nor moves the file of a running uninstaller, which holds it open: run in
; place (_?=), the uninstaller leaves a copy of itself in the temp folder, which removes it, and its
; folder when that is empty, once it has ended. That copy stays in the temp folder, under one name,
; so that each uninstall replaces the last one's; only while that one still runs does it take
; another.
Function un.onUninstSuccess
    StrCmp $LeftItself 1 0 done
    StrCpy $0 "$TEMP\${PRODUCT} uninstaller.exe"
    Delete $0
    ClearErrors
    CopyFiles /SILENT "$EXEPATH" $0
    IfErrors 0 copied
    GetTempFileName $0
    CopyFiles /SILENT "$EXEPATH" $0
copied:
    ; A process's working folder cannot be removed: the copy's is the temp folder.
    SetOutPath "$TEMP"
    Exec '"$0" /S /RemoveUninstaller _?=$INSTDIR'
done:
FunctionEnd

Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/RemoveUninstaller" $1
    IfErrors done
    ; The uninstaller ends as soon as it has started this: 30 seconds are ample.
    StrCpy $1 0
retry:
    ; Installed again meanwhile: the uninstaller there is the new one's.
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "UninstallString"
    StrCmp $2 "" 0 reinstalled
    Delete "$INSTDIR\uninstall.exe"
    IfFileExists "$INSTDIR\uninstall.exe" 0 removed
    IntOp $1 $1 + 1
    IntCmp $1 300 removed
    Sleep 100
    Goto retry
removed:
    RMDir "$INSTDIR"
reinstalled:
    Quit
done:
FunctionEnd

; Everything the installer put there, and nothing else: the unit list in Documents, and any file
; of the player's beside the program, stay.
Section "Uninstall"
    Call un.CloseTheProgram
    StrCpy $R0 ""
    !insertmacro RemoveInstalled "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro RemoveInstalled "$INSTDIR\quorvel.exe"
    !include "${UNINSTALL_LIST}"
    ; Whatever could not be removed keeps the entry and the uninstaller, so that the player can
    ; uninstall again once it is free.
    StrCmp $R0 "" removed
    DetailPrint "Could not remove $R0"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Could not remove $R0$\r$\n${PRODUCT} stays among the installed programs: close whatever uses it, then uninstall again." /SD IDOK
    SetErrorLevel 4
    Goto done
removed:
    Delete "$INSTDIR\uninstall.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    RMDir "$INSTDIR\licences"
    RMDir "$INSTDIR"
    IfFileExists "$INSTDIR\uninstall.exe" 0 +2
    StrCpy $LeftItself 1
    ; A folder that stays holds the player's own files: they are named, and left where they are.
    IfFileExists "$INSTDIR\*.*" 0 done
    StrCpy $R1 ""
    StrCpy $0 "$INSTDIR"
    StrCpy $1 ""
    StrCpy $2 "licences"
    StrCpy $5 "uninstall.exe"
    Call un.ListFolder
    StrCpy $0 "$INSTDIR\licences"
    StrCpy $1 "licences\"
    IfFileExists "$0\*.*" 0 +2
    Call un.ListFolder
    StrCmp $R1 "" done
    DetailPrint "Kept in $INSTDIR, not installed there:$R1"
    MessageBox MB_OK|MB_ICONINFORMATION "${PRODUCT} was uninstalled. These files in $INSTDIR were not installed with it and stay there:$R1" /SD IDOK
done:
SectionEnd
