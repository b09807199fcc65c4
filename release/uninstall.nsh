; The uninstaller, which lives in the Plugins folder beside the DLL.

Var hasDll ; 1 when the folder holds gen_zemro.dll

; The copy that an uninstaller started in place leaves behind to delete it
; once it has ended: it deletes the file only while it is the one it was
; started for (the same last-write time, given as /removeUninstaller=HIGH:LOW),
; never a new install's uninstaller written there meanwhile.
Function un.removeUninstallerLater
    ${GetOptions} $CMDLINE "/removeUninstaller=" $1
    ${IfThen} ${Errors} ${|} Return ${|}
    ${ForEach} $2 1 150 + 1
        ClearErrors
        GetFileTime "$INSTDIR\${k_uninstaller}" $3 $4
        ${IfThen} ${Errors} ${|} ${ExitFor} ${|}
        ${IfThen} "$3:$4" != $1 ${|} ${ExitFor} ${|}
        ClearErrors
        Delete "$INSTDIR\${k_uninstaller}"
        ${IfNotThen} ${Errors} ${|} ${ExitFor} ${|}
        Sleep 200
    ${Next}
    Delete /REBOOTOK "$EXEPATH"
    Quit
FunctionEnd

; $INSTDIR is the uninstaller's own folder, or whatever _?= named. A wrong
; one (another folder, or a quoted path) must cost the user nothing, not even
; the entry, which is the way back to the files. Its own folder holds the
; uninstaller; when the DLL has gone (the player's own uninstall takes it),
; the uninstaller and the entry still go.
Function un.onInit
    Call un.removeUninstallerLater
    StrCpy $0 $INSTDIR
    Call un.fullFolder
    StrCpy $INSTDIR $0
    StrCpy $hasDll 1
    ${IfNot} ${FileExists} "$INSTDIR\gen_zemro.dll"
        StrCpy $hasDll 0
    ${EndIf}
    ${IfNot} ${FileExists} "$INSTDIR\${k_uninstaller}"
        ${If} $hasDll == 1
            StrCpy $0 "${k_uninstaller}"
        ${Else}
            StrCpy $0 "gen_zemro.dll or ${k_uninstaller}"
        ${EndIf}
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR does not hold $0: nothing was removed." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    ${If} $hasDll == 0
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$INSTDIR no longer holds gen_zemro.dll: only \
${k_uninstaller} and the entry in the list of installed programs will be removed." /SD IDOK IDOK goOn
        SetErrorLevel 2
        Quit
      goOn:
    ${EndIf}
FunctionEnd

; It removes the two files the installer wrote and every entry of this
; plug-in that names its folder, nothing else: the folder is the player's.
Section "Uninstall"
    Call un.waitForPlayerToClose
    ${If} $hasDll == 1
        ClearErrors
        Delete "$INSTDIR\gen_zemro.dll"
        ${If} ${Errors}
            MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\gen_zemro.dll cannot be removed." /SD IDOK
            Abort "$INSTDIR\gen_zemro.dll cannot be removed."
        ${EndIf}
    ${EndIf}
    StrCpy $R5 $INSTDIR
    StrCpy $R6 ""
    StrCpy $R7 "remove"
    Call un.entriesOf
    ClearErrors
    Delete "$INSTDIR\${k_uninstaller}"
    ${If} ${Errors}
        ; It is this very program, started in place, which Windows will not
        ; delete while it runs: a copy of it in the temporary folder deletes
        ; it once it has ended. Failing that, it goes at the next restart.
        ClearErrors
        GetFileTime "$INSTDIR\${k_uninstaller}" $1 $2
        GetTempFileName $0
        CopyFiles /SILENT "$EXEPATH" "$0.exe"
        Exec '"$0.exe" /S /removeUninstaller=$1:$2 _?=$INSTDIR'
        ${IfThen} ${Errors} ${|} Delete /REBOOTOK "$INSTDIR\${k_uninstaller}" ${|}
        Delete $0
    ${EndIf}
SectionEnd
