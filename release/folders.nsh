; Folders as the installer and the uninstaller alike compare them, and the
; entries of this plug-in in the system's list of installed programs. Each
; function comes twice, for the installer ("") and for the uninstaller ("un.").

!macro folderFunctions un
; $0, a path as a user or a program may write it (either slash, doubled or
; trailing separators, spaces around it), as Windows writes it. A leading
; \\ (a network share) stays.
Function ${un}cleanPath
    StrCpy $3 ""
    StrCpy $2 0
    ${Do}
        StrCpy $1 $0 1 $2
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ${IfThen} $1 == "/" ${|} StrCpy $1 "\" ${|}
        StrCpy $4 $3 1 -1
        ${If} $1 == "\"
        ${AndIf} $4 == "\"
        ${AndIf} $2 > 1
            ; a doubled separator, but not the two that begin a share's name
        ${ElseIf} $1 == " "
        ${AndIf} $3 == ""
            ; a leading space
        ${Else}
            StrCpy $3 "$3$1"
        ${EndIf}
        IntOp $2 $2 + 1
    ${Loop}
    ${Do}
        StrCpy $4 $3 1 -1
        ${If} $4 != "\"
        ${AndIf} $4 != " "
            ${ExitDo}
        ${EndIf}
        StrCpy $3 $3 -1
    ${Loop}
    StrCpy $0 $3
FunctionEnd

; $0, a folder as any text may name it (relative, with . and .., in its
; short 8.3 form, with a final backslash), becomes the one text of that
; folder: its full path with each name in its long form, without a final
; backslash. A folder that is not there keeps its full path. Every key and
; every comparison of folders takes this text, so that one folder has one
; entry whatever text named it.
Function ${un}fullFolder
    Call ${un}cleanPath
    ${IfThen} $0 == "" ${|} Return ${|}
    StrCpy $1 $0 1 1
    StrLen $2 $0
    ; "C:" alone would be the current folder of that drive, not its root.
    ${If} $1 == ":"
    ${AndIf} $2 == 2
        StrCpy $0 "$0\"
    ${EndIf}
    System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
    ${If} $2 > 0
    ${AndIf} $2 < ${NSIS_MAX_STRLEN}
        StrCpy $0 $1
    ${EndIf}
    System::Call 'kernel32::GetLongPathNameW(w r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
    ${If} $2 > 0
    ${AndIf} $2 < ${NSIS_MAX_STRLEN}
        StrCpy $0 $1
    ${EndIf}
    Call ${un}cleanPath
FunctionEnd

; Sets the error flag unless the key $R1 under the uninstall keys is one of
; this plug-in's: "gen_zemro <folder>", or "gen_zemro", which 0.2 and
; earlier shared between all installs.
Function ${un}isOwnKey
    ClearErrors
    StrCpy $R9 $R1 10
    ${IfThen} $R1 == "gen_zemro" ${|} Return ${|}
    ${IfThen} $R9 == "gen_zemro " ${|} Return ${|}
    SetErrors
FunctionEnd

; The entries of this plug-in whose InstallLocation is the folder $R5, under
; whatever text they name it: each but the key $R6 (a name below the
; uninstall keys, "" for none) is removed when $R7 is "remove"; $R8 gets the
; highest DisplayVersion among them, "" when there is none.
Function ${un}entriesOf
    StrCpy $R8 ""
    StrCpy $R0 0
    ${Do}
        EnumRegKey $R1 HKLM "${k_uninstallKeys}" $R0
        ${IfThen} $R1 == "" ${|} ${ExitDo} ${|}
        IntOp $R0 $R0 + 1
        Call ${un}isOwnKey
        ${IfThen} ${Errors} ${|} ${Continue} ${|}
        ReadRegStr $0 HKLM "${k_uninstallKeys}\$R1" "InstallLocation"
        Call ${un}fullFolder
        ${IfThen} $0 != $R5 ${|} ${Continue} ${|}
        ${If} $R7 == "remove"
        ${AndIf} $R1 != $R6
            DeleteRegKey HKLM "${k_uninstallKeys}\$R1"
            ; The keys after it have moved up by one.
            IntOp $R0 $R0 - 1
            ${Continue}
        ${EndIf}
        ReadRegStr $R2 HKLM "${k_uninstallKeys}\$R1" "DisplayVersion"
        ${If} $R8 == ""
            StrCpy $R8 $R2
        ${Else}
            ${VersionCompare} $R2 $R8 $R3
            ${IfThen} $R3 == 1 ${|} StrCpy $R8 $R2 ${|}
        ${EndIf}
    ${Loop}
FunctionEnd

; The player keeps its plug-ins loaded while it runs, and a loaded DLL
; cannot be replaced or removed. The successor's main window has the
; player's class too.
Function ${un}waitForPlayerToClose
  retry:
    FindWindow $0 "${k_playerClass}"
    StrCmp $0 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Winamp is running. Close it, then press Retry." \
        /SD IDCANCEL IDRETRY retry
    Abort "Winamp is running: nothing was changed."
  closed:
FunctionEnd
!macroend
!insertmacro folderFunctions ""
!insertmacro folderFunctions "un."

; $0, a folder, becomes the name of the uninstall key of the install in it,
; below the uninstall keys: "gen_zemro " and the folder with "/" for "\"
; (which a key's name cannot hold). Windows compares keys' names without
; case, as it does folders' names.
Function keyOf
    StrCpy $3 ""
    StrCpy $2 0
    ${Do}
        StrCpy $1 $0 1 $2
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ${IfThen} $1 == "\" ${|} StrCpy $1 "/" ${|}
        StrCpy $3 "$3$1"
        IntOp $2 $2 + 1
    ${Loop}
    StrCpy $0 "gen_zemro $3"
FunctionEnd

; Removes the entries of this plug-in whose folder is gone while the drive
; that held it is there: the player's folder was deleted, and both of the
; entry's uninstall commands would fail to start. A drive that is absent
; (a USB stick, a network share) keeps its entries. $goneEntries gets what
; was removed, for the install's page.
Var goneEntries
Function removeGoneEntries
    StrCpy $goneEntries ""
    StrCpy $R0 0
    ${Do}
        EnumRegKey $R1 HKLM "${k_uninstallKeys}" $R0
        ${IfThen} $R1 == "" ${|} ${ExitDo} ${|}
        IntOp $R0 $R0 + 1
        Call isOwnKey
        ${IfThen} ${Errors} ${|} ${Continue} ${|}
        ReadRegStr $R2 HKLM "${k_uninstallKeys}\$R1" "InstallLocation"
        StrCpy $0 $R2
        Call driveOf
        ${IfThen} $0 == "" ${|} ${Continue} ${|}
        System::Call 'kernel32::GetFileAttributesW(w r0) i .r1'
        System::Call 'kernel32::GetFileAttributesW(w R2) i .r2'
        ${If} $1 != -1
        ${AndIf} $2 == -1
            DeleteRegKey HKLM "${k_uninstallKeys}\$R1"
            IntOp $R0 $R0 - 1
            StrCpy $goneEntries "$goneEntries $R2"
        ${EndIf}
    ${Loop}
FunctionEnd

; $0, a full path, becomes its drive's root ("C:\", "\\server\share\"), or
; "" when it names none.
Function driveOf
    StrCpy $1 $0 1 1
    ${If} $1 == ":"
        StrCpy $0 $0 2
        StrCpy $0 "$0\"
        Return
    ${EndIf}
    StrCpy $1 $0 2
    ${If} $1 != "\\"
        StrCpy $0 ""
        Return
    ${EndIf}
    ; The share's name ends at the fourth backslash.
    StrCpy $2 2
    StrCpy $3 0
    ${Do}
        StrCpy $1 $0 1 $2
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        IntOp $2 $2 + 1
        ${If} $1 == "\"
            IntOp $3 $3 + 1
            ${IfThen} $3 == 2 ${|} ${ExitDo} ${|}
        ${EndIf}
    ${Loop}
    StrCpy $0 $0 $2
    StrCpy $1 $0 1 -1
    ${IfThen} $1 != "\" ${|} StrCpy $0 "$0\" ${|}
FunctionEnd
