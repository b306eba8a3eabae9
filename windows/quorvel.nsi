; The installer of Quorvel info for Windows: for the current user, with no administrator rights.
; makensis -DSTAGE=<folder of quorvel.exe and licences\> -DUNINSTALL_LIST=<the Delete lines of
; the licences> -DOUTFILE=<setup.exe> quorvel.nsi: as scripts/package-windows.sh does
; A 64-bit installer for a 64-bit program: it runs where the program does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "Quorvel info"
!define VERSION "1.0.0 beta"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\org.example.QuorvelInfo"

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

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    SetOutPath "$INSTDIR"
    File "${STAGE}\quorvel.exe"
    SetOutPath "$INSTDIR\licences"
    File "${STAGE}\licences\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The unit list lives in the user's Documents folder, the shortcut's working folder.
    IfFileExists "$DOCUMENTS\units.qvl" listExists
    FileOpen $0 "$DOCUMENTS\units.qvl" w
    FileClose $0
    DetailPrint "Created an empty unit list, $DOCUMENTS\units.qvl"
    MessageBox MB_OK|MB_ICONINFORMATION "An empty unit list was created: $DOCUMENTS\units.qvl" /SD IDOK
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
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Everything the installer put there, and nothing else: the unit list stays.
Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\quorvel.exe"
    !include "${UNINSTALL_LIST}"
    RMDir "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
