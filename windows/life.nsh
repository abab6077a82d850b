; What the game's installer and its uninstaller share: the names they write and remove, the
; languages they speak, and the check that the game is not running.
; The including script defines DESCRIPTION, and makensis is given VERSION and ICON.

; 64-bit programs for the 64-bit game: they write where 64-bit Windows keeps programs and their
; entries, without a 32-bit view of either.
Target amd64-unicode
Name "Life"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define PUBLISHER "The Life developers"
!define PROGRAM_KEY "Software\Life"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Life"

!include MUI2.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Life"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${DESCRIPTION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT License"

; After the pages, as MUI has them: English for every Windows that is not Russian, Russian for a
; Russian one, as NSIS picks by Windows' own language.
!macro LIFE_LANGUAGES
    !insertmacro MUI_LANGUAGE "English"
    !insertmacro MUI_LANGUAGE "Russian"

    LangString GameRunning ${LANG_ENGLISH} "Life is running. Close the game and try again."
    LangString GameRunning ${LANG_RUSSIAN} "Игра Life запущена. Закройте её и повторите попытку."
    LangString CannotRemove ${LANG_ENGLISH} "Life could not be removed: $INSTDIR\life.exe is in use."
    LangString CannotRemove ${LANG_RUSSIAN} "Не удалось удалить Life: файл $INSTDIR\life.exe занят."
    LangString UninstallCaption ${LANG_ENGLISH} "Life Uninstall"
    LangString UninstallCaption ${LANG_RUSSIAN} "Удаление Life"
    LangString ConfirmRemove ${LANG_ENGLISH} "Remove Life from this computer?"
    LangString ConfirmRemove ${LANG_RUSSIAN} "Удалить Life с этого компьютера?"
    LangString Removing ${LANG_ENGLISH} "Removing"
    LangString Removing ${LANG_RUSSIAN} "Удаление"
    LangString RemovingText ${LANG_ENGLISH} "Please wait while Life is being removed."
    LangString RemovingText ${LANG_RUSSIAN} "Подождите, идёт удаление Life."
    LangString Removed ${LANG_ENGLISH} "Removed"
    LangString Removed ${LANG_RUSSIAN} "Удаление завершено"
    LangString RemovedText ${LANG_ENGLISH} "Life has been removed from this computer."
    LangString RemovedText ${LANG_RUSSIAN} "Life удалена с этого компьютера."
    LangString NotRemoved ${LANG_ENGLISH} "Not removed"
    LangString NotRemoved ${LANG_RUSSIAN} "Удаление прервано"
    LangString NotRemovedText ${LANG_ENGLISH} "Life was left as it was."
    LangString NotRemovedText ${LANG_RUSSIAN} "Life оставлена без изменений."
!macroend

; A running game holds its .exe open, and Windows neither writes nor deletes a file so held: the
; installer and the uninstaller change nothing until it is closed. Asked, the player closes it and
; tries again, or cancels (exit code 1); run silently, the program ends with exit code 2.
Function GameClosed
    ${IfNot} ${FileExists} "$INSTDIR\life.exe"
        Return
    ${EndIf}
    ${Do}
        ClearErrors
        FileOpen $0 "$INSTDIR\life.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            Return
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(GameRunning)" /SD IDCANCEL IDRETRY retry
        ${If} ${Silent}
            SetErrorLevel 2
        ${Else}
            SetErrorLevel 1
        ${EndIf}
        Quit
        retry:
    ${Loop}
FunctionEnd
