; The installer of Quorvel info for Windows: for the current user, with no administrator rights.
; makensis -DSTAGE=<folder of quorvel.exe and licences\> -DHELPER=<uninstall-helper.exe>
; -DUNINSTALL_LIST=<a RemoveInstalled line for each licence> -DOUTFILE=<setup.exe> quorvel.nsi: as
; scripts/windows/package-windows.sh does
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
!define OWN_FOLDER "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDir "${OWN_FOLDER}"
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
; and gives up when they cancel (as a silent run does). Only the program in this folder counts: a
; copy of it elsewhere (the zip's, in Downloads) runs on. The helper's lines stay out of the
; details, where a player installing would read "uninstall".
!macro CloseTheProgram un
Function ${un}CloseTheProgram
    InitPluginsDir
    SetDetailsPrint none
    File "/oname=$PLUGINSDIR\uninstall-helper.exe" "${HELPER}"
    SetDetailsPrint lastused
running:
    SetDetailsPrint none
    ExecWait '"$PLUGINSDIR\uninstall-helper.exe" running "$INSTDIR\quorvel.exe"' $0
    SetDetailsPrint lastused
    StrCmp $0 1 0 done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${PRODUCT} is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY running
    SetErrorLevel 2
    Quit
done:
FunctionEnd
!macroend
!insertmacro CloseTheProgram ""
!insertmacro CloseTheProgram "un."

; Set when the folder (and its licences folder) did not exist before an install into it, or when
; it is the installer's own folder, named for the program, which an uninstall may have left for
; the player's files in it: only then may the uninstall remove it, once nothing is left in it.
Var FolderMade
Var LicencesMade
; Sets $1 to 0 when both name the same folder, however each is spelt (the helper is in
; $PLUGINSDIR once CloseTheProgram has run).
!macro Same A B
    StrCpy $1 1
    SetDetailsPrint none
    ExecWait '"$PLUGINSDIR\uninstall-helper.exe" same "${A}" "${B}"' $1
    SetDetailsPrint lastused
!macroend
!macro RememberMade FOLDER VALUE VAR
    StrCpy ${VAR} 1
    IfFileExists "${FOLDER}\*.*" 0 made_${VALUE}
    StrCpy ${VAR} 0
    ; Installed here before: the first install made it or not.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    !insertmacro Same $0 $INSTDIR
    StrCmp $1 0 0 made_${VALUE}
    ReadRegDWORD ${VAR} HKCU "${UNINSTALL_KEY}" "${VALUE}"
made_${VALUE}:
!macroend

Section
    Call CloseTheProgram
    !insertmacro RememberMade "$INSTDIR" "QuorvelFolderMade" $FolderMade
    !insertmacro Same "${OWN_FOLDER}" $INSTDIR
    StrCmp $1 0 0 +2
    StrCpy $FolderMade 1
    !insertmacro RememberMade "$INSTDIR\licences" "QuorvelLicencesMade" $LicencesMade
    SetOutPath "$INSTDIR"
    File "${STAGE}\quorvel.exe"
    SetOutPath "$INSTDIR\licences"
    File "${STAGE}\licences\*.*"
    ; The last uninstaller may be held for a moment (a virus scanner reading it, or the last
    ; uninstall's helper removing it), and NSIS goes on without a new one: the entry would then
    ; name the old one, or nothing.
    StrCpy $2 0
writeUninstaller:
    ClearErrors
    WriteUninstaller "$INSTDIR\uninstall.exe"
    IfErrors 0 uninstallerWritten
    IntOp $2 $2 + 1
    Sleep 100
    IntCmp $2 50 0 writeUninstaller
    DetailPrint "Could not write $INSTDIR\uninstall.exe"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Could not write $INSTDIR\uninstall.exe$\r$\nClose \
        whatever uses it, then install again." /SD IDOK
    SetErrorLevel 6
    Quit
uninstallerWritten:

    ; The unit list lives in the user's Documents folder, the shortcut's working folder.
    IfFileExists "$DOCUMENTS\units.qvl" listExists
    ClearErrors
    FileOpen $0 "$DOCUMENTS\units.qvl" w
    IfErrors listFailed
    FileClose $0
    DetailPrint "Created an empty unit list, $DOCUMENTS\units.qvl"
    MessageBox MB_OK|MB_ICONINFORMATION "An empty unit list was created: $DOCUMENTS\units.qvl" \
        /SD IDOK
    Goto listDone
listFailed:
    DetailPrint "Could not create the unit list $DOCUMENTS\units.qvl"
    MessageBox MB_OK|MB_ICONEXCLAMATION "The unit list could not be created: \
        $DOCUMENTS\units.qvl$\r$\nSave needs that file: create an empty file of that name, or \
        allow the installer to write in Documents." /SD IDOK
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
    ; The uninstaller alone, as package managers and other tools expect it (some append /S, and
    ; NSIS takes all that follows _?= as the folder): it starts a copy of itself in the temp
    ; folder and ends at once, and the copy's helper removes the copy once it has ended. The
    ; quiet command runs in place instead: it ends when its work does, with that work's exit code.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "QuorvelFolderMade" $FolderMade
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "QuorvelLicencesMade" $LicencesMade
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
; the entries named $2 and $5 (the installer's own), and to $R3 the same names after commas, as
; the details line shows them.
Function un.ListFolder
    FindFirst $3 $4 "$0\*.*"
entry:
    StrCmp $4 "" listed
    StrCmp $4 "." next
    StrCmp $4 ".." next
    StrCmp $4 $2 next
    StrCmp $4 $5 next
    StrCpy $R1 "$R1$\r$\n$1$4"
    StrCmp $R3 "" 0 +3
    StrCpy $R3 "$1$4"
    Goto next
    StrCpy $R3 "$R3, $1$4"
next:
    FindNext $3 $4
    Goto entry
listed:
    FindClose $3
FunctionEnd

; Set when everything the installer put there is gone but the uninstaller, which runs in place.
Var LeftItself
; Set when the entry among the installed programs is this folder's, or there is none: only then
; are the entry and the shortcut this install's.
Var Registered

; Windows neither deletes nor moves the file of a running uninstaller, which holds it open: run in
; place (_?=), the uninstaller leaves a helper in the temp folder, which removes that very file,
; and its folder when the installer made it and it is empty, once the uninstaller has ended. A new
; install's uninstall.exe, written over it meanwhile, has another time and stays. The helper stays
; in the temp folder, under one name, so that each uninstall replaces the last one's; it is put
; there once, and its name is left in $0. The last uninstall's helper, which holds that file
; while it runs, ends within 30 seconds of its uninstaller: waited for $6 tenths of a second at
; most, and then started as it is.
Var HelperLeft
Function un.LeaveHelper
    StrCpy $0 "$TEMP\${PRODUCT} uninstall helper.exe"
    StrCmp $HelperLeft 1 done
    StrCpy $4 0
taken:
    Delete $0
    IfFileExists $0 0 free
    IntOp $4 $4 + 1
    IntCmp $4 $6 done
    Sleep 100
    Goto taken
free:
    File "/oname=$0" "${HELPER}"
done:
    StrCpy $HelperLeft 1
    ; A process's working folder cannot be removed: the helper's is the temp folder.
    SetOutPath "$TEMP"
FunctionEnd

; Sets $1:$2 to the last write time of file $0 and $3 to its size.
Function un.FileStamp
    GetFileTime $0 $1 $2
    FileOpen $5 $0 r
    FileSeek $5 0 END $3
    FileClose $5
FunctionEnd

Function un.onUninstSuccess
    StrCmp $LeftItself 1 0 done
    ; No one can change the file while it runs.
    StrCpy $0 "$INSTDIR\uninstall.exe"
    Call un.FileStamp
    StrCpy $6 300
    Call un.LeaveHelper
    Exec '"$0" remove "$INSTDIR" $1 $2 $3 $FolderMade'
done:
FunctionEnd

; An uninstaller acts only on the folder it is installed in: a copy of it elsewhere, started by
; hand, removes nothing. Started without _?=, NSIS's uninstaller copies itself into a folder of
; its own in the temp folder, starts that copy and ends: the copy has the helper remove it and
; that folder once it has ended, however it ends.
Function un.onInit
    IfFileExists "$INSTDIR\uninstall.exe" installed
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} is not installed in $INSTDIR." /SD IDOK
    SetErrorLevel 5
    Quit
installed:
    InitPluginsDir
    File "/oname=$PLUGINSDIR\uninstall-helper.exe" "${HELPER}"
    !insertmacro Same $EXEDIR $INSTDIR
    StrCmp $1 0 done
    StrCpy $0 $EXEPATH
    Call un.FileStamp
    ; Not to keep the player waiting: the helper of another copy still open runs as long as it.
    StrCpy $6 1
    Call un.LeaveHelper
    Exec '"$0" remove-copy "$EXEPATH" $1 $2 $3'
done:
FunctionEnd

; Everything the installer put there, and nothing else: the unit list in Documents, and any file
; of the player's beside the program, stay.
Section "Uninstall"
    Call un.CloseTheProgram
    StrCpy $Registered 1
    StrCpy $FolderMade 0
    StrCpy $LicencesMade 0
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCmp $0 "" registered
    !insertmacro Same $0 $INSTDIR
    StrCmp $1 0 0 elsewhere
    ReadRegDWORD $FolderMade HKCU "${UNINSTALL_KEY}" "QuorvelFolderMade"
    ReadRegDWORD $LicencesMade HKCU "${UNINSTALL_KEY}" "QuorvelLicencesMade"
    Goto registered
elsewhere:
    StrCpy $Registered 0
registered:
    StrCpy $R0 ""
    StrCmp $Registered 1 0 shortcutKept
    !insertmacro RemoveInstalled "$SMPROGRAMS\${PRODUCT}.lnk"
shortcutKept:
    !insertmacro RemoveInstalled "$INSTDIR\quorvel.exe"
    !include "${UNINSTALL_LIST}"
    ; Whatever could not be removed keeps the entry and the uninstaller, so that the player can
    ; uninstall again once it is free.
    StrCmp $R0 "" removed
    DetailPrint "Could not remove $R0"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Could not remove $R0$\r$\n${PRODUCT} stays among the \
        installed programs: close whatever uses it, then uninstall again." /SD IDOK
    SetErrorLevel 4
    Goto done
removed:
    Delete "$INSTDIR\uninstall.exe"
    StrCmp $Registered 1 0 +2
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    StrCmp $LicencesMade 1 0 +2
    RMDir "$INSTDIR\licences"
    ; The helper takes 1 or 0: an entry without the value (one changed by hand) reads as empty.
    StrCmp $FolderMade 1 +2
    StrCpy $FolderMade 0
    StrCmp $FolderMade 1 0 +2
    RMDir "$INSTDIR"
    IfFileExists "$INSTDIR\uninstall.exe" 0 +2
    StrCpy $LeftItself 1
    ; A folder that stays holds the player's own files: they are named, and left where they are.
    IfFileExists "$INSTDIR\*.*" 0 done
    StrCpy $R1 ""
    StrCpy $R3 ""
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
    DetailPrint "Kept in $INSTDIR, not installed there: $R3"
    MessageBox MB_OK|MB_ICONINFORMATION "${PRODUCT} was uninstalled. These files in $INSTDIR \
        were not installed with it and stay there:$R1" /SD IDOK
done:
SectionEnd
