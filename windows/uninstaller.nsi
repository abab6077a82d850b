; The game's uninstaller, uninstall.exe in the game's folder: removes what the installer made.
; /S removes silently. It is a program of its own rather than NSIS's uninstaller, which starts a
; copy of itself from the temporary folder and ends at once with 0, before the copy has found out
; whether it can do its job: this one ends with the outcome, which Windows' package tools read.
; makensis -DVERSION=1.0 -DICON=life.ico -DOUTFILE=uninstall.exe uninstaller.nsi
!define DESCRIPTION "Life uninstaller"
!include "life.nsh"
!include FileFunc.nsh

OutFile "${OUTFILE}"
Caption "$(UninstallCaption)"

!define MUI_CUSTOMFUNCTION_GUIINIT Confirm
!define MUI_PAGE_HEADER_TEXT "$(Removing)"
!define MUI_PAGE_HEADER_SUBTEXT "$(RemovingText)"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$(Removed)"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$(RemovedText)"
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "$(NotRemoved)"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(NotRemovedText)"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro LIFE_LANGUAGES

Var Tidying ; 1 in the copy that deletes the uninstaller once it has ended

Function .onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/tidy" $1
    ${IfNot} ${Errors}
        StrCpy $Tidying 1 ; $INSTDIR is the folder, from /D=
        SetSilent silent
        Return
    ${EndIf}
    StrCpy $INSTDIR $EXEDIR
    ReadRegDWORD $0 HKLM "${PROGRAM_KEY}" "Language"
    ${If} $0 != ""
        StrCpy $LANGUAGE $0
    ${EndIf}
FunctionEnd

; Asked once the language is the one chosen, which it is only after .onInit; silently, never.
Function Confirm
    MessageBox MB_YESNO|MB_ICONQUESTION "$(ConfirmRemove)" IDYES confirmed
    SetErrorLevel 1
    Quit
    confirmed:
FunctionEnd

Section
    ${If} $Tidying == 1
        ${If} $INSTDIR == ""
            Return
        ${EndIf}
        ; The uninstaller goes once it has ended, which it has done or is about to.
        ${For} $0 1 100
            ClearErrors
            Delete "$INSTDIR\uninstall.exe"
            ${IfNot} ${Errors}
                ${ExitFor}
            ${EndIf}
            Sleep 100
        ${Next}
        Delete /REBOOTOK "$INSTDIR\uninstall.exe"
        RMDir /REBOOTOK "$INSTDIR"
        Delete /REBOOTOK "$EXEPATH"
        Return
    ${EndIf}

    Call GameClosed
    ; life.exe first: where it cannot be deleted, nothing else has been removed yet.
    ClearErrors
    Delete "$INSTDIR\life.exe"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$(CannotRemove)" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    Delete "$INSTDIR\LICENSE.txt"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Life.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${PROGRAM_KEY}"
SectionEnd

; This program last. Windows deletes no running program, and NSIS holds its own file open, so
; that no program of NSIS's can move itself out of the way either: a copy of it in the temporary
; folder deletes it once it has ended, and the folder with it, and is deleted itself when Windows
; next starts, as the copies that NSIS's own uninstallers run are.
Function .onInstSuccess
    ${If} $Tidying != 1
        GetTempFileName $0
        CopyFiles /SILENT "$EXEPATH" "$0"
        Exec '"$0" /S /tidy /D=$INSTDIR'
    ${EndIf}
FunctionEnd
