; The game's installer for Windows: life.exe in Program Files, a Start-menu entry, an entry in
; the system's list of programs, and the uninstaller. /S installs silently. Installed over an
; earlier copy, it replaces it in its folder and keeps its one entry.
; makensis -DVERSION=1.0 -DEXE=life.exe -DUNINSTALLER=uninstall.exe -DICON=life.ico
;          -DLICENSE=LICENSE.txt -DOUTFILE=setup.exe installer.nsi
!define DESCRIPTION "Life installer"
!include "life.nsh"
!include FileFunc.nsh

OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Life"
InstallDirRegKey HKLM "${PROGRAM_KEY}" "InstallDir"
; A file that cannot be written ends the installation rather than being skipped.
AllowSkipFiles off

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\life.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro LIFE_LANGUAGES

Section
    SetOutPath "$INSTDIR"
    Call GameClosed
    ; life.exe first: where it cannot be written, nothing else has been changed yet.
    File "/oname=life.exe" "${EXE}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    File "/oname=uninstall.exe" "${UNINSTALLER}"

    SetShellVarContext all
    CreateShortcut "$SMPROGRAMS\Life.lnk" "$INSTDIR\life.exe"

    ; The uninstaller speaks the language that the installer spoke.
    WriteRegStr HKLM "${PROGRAM_KEY}" "InstallDir" "$INSTDIR"
    WriteRegDWORD HKLM "${PROGRAM_KEY}" "Language" $LANGUAGE
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Life"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\life.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as Apps & features reads it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd
