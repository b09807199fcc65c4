; What the installer reads before its pages: its options, and the folder of
; the player (or of its successor, WACUP) that the directory page proposes.

; A command as an uninstall entry writes UninstallString (quoted or not,
; with arguments or none, with variables to expand) in $0 becomes the folder
; of the file it names.
Function folderOfCommand
    ExpandEnvStrings $0 $0
    Call cleanPath
    StrCpy $1 $0 1
    StrCpy $2 0
    ${If} $1 == '"'
        ; Quoted: the name ends at the closing quote.
        StrCpy $0 $0 "" 1
        ${Do}
            StrCpy $1 $0 1 $2
            ${IfThen} $1 == '"' ${|} ${ExitDo} ${|}
            ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
            IntOp $2 $2 + 1
        ${Loop}
        StrCpy $0 $0 $2
    ${Else}
        ; Not quoted: the name, spaces and all, ends at a ".exe" that ends a word.
        ${Do}
            StrCpy $1 $0 4 $2
            ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
            IntOp $3 $2 + 4
            StrCpy $4 $0 1 $3
            ${If} $1 == ".exe"
                ${If} $4 == ""
                ${OrIf} $4 == " "
                    StrCpy $0 $0 $3
                    ${ExitDo}
                ${EndIf}
            ${EndIf}
            IntOp $2 $2 + 1
        ${Loop}
    ${EndIf}
    Call cleanPath
    ${IfThen} $0 != "" ${|} ${GetParent} $0 $0 ${|}
FunctionEnd

Var givenFolder ; 1 when the command line named the folder with /D=
Var badOption   ; the first option that the installer does not know, or ""

; Reads the command line as it was started, in any case: /S, /NCRC and, last
; and taking the rest of the line, /D= with the folder or the whole option
; quoted or not. The installer's own reading knows only the upper case and
; drops a quoted folder. The folder goes into $0.
Function readOptions
    StrCpy $givenFolder 0
    StrCpy $badOption ""
    System::Call 'kernel32::GetCommandLineW() w .r5'
    ; The program's own name, quoted or not, comes first.
    StrCpy $1 $5 1
    StrCpy $3 " "
    ${If} $1 == '"'
        StrCpy $3 '"'
    ${EndIf}
    StrCpy $2 1
    ${Do}
        StrCpy $1 $5 1 $2
        IntOp $2 $2 + 1
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ${IfThen} $1 == $3 ${|} ${ExitDo} ${|}
    ${Loop}
    StrCpy $5 $5 "" $2
    StrCpy $6 ""
    ${Do}
        StrCpy $1 $5 1
        ${If} $1 == " "
            StrCpy $5 $5 "" 1
            ${Continue}
        ${EndIf}
        ${IfThen} $5 == "" ${|} ${ExitDo} ${|}
        StrCpy $1 $5 3
        StrCpy $3 $5 4
        ${If} $1 == "/D="
            StrCpy $6 $5 "" 3
            StrCpy $givenFolder 1
            ${ExitDo}
        ${ElseIf} $3 == '"/D='
            StrCpy $6 $5 "" 4
            StrCpy $givenFolder 1
            ${ExitDo}
        ${EndIf}
        ; An option ends at the next space.
        StrCpy $2 0
        ${Do}
            StrCpy $1 $5 1 $2
            ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
            ${IfThen} $1 == " " ${|} ${ExitDo} ${|}
            IntOp $2 $2 + 1
        ${Loop}
        StrCpy $1 $5 $2
        StrCpy $5 $5 "" $2
        ${If} $1 == "/S"
            SetSilent silent
        ${ElseIf} $1 != "/NCRC"
        ${AndIf} $badOption == ""
            StrCpy $badOption $1
        ${EndIf}
    ${Loop}
    StrCpy $0 $6
    Call cleanPath
    StrCpy $1 $0 1
    ${IfThen} $1 == '"' ${|} StrCpy $0 $0 "" 1 ${|}
    StrCpy $1 $0 1 -1
    ${IfThen} $1 == '"' ${|} StrCpy $0 $0 -1 ${|}
FunctionEnd

; What the folder $0 holds, in $1: "player" for winamp.exe or a 32-bit
; wacup.exe, "64-bit" for a wacup.exe that is not a 32-bit program (WACUP's
; 64-bit build, which cannot load this DLL), "" for neither.
Function playerIn
    StrCpy $1 ""
    ${If} $0 == ""
        Return
    ${ElseIf} ${FileExists} "$0\winamp.exe"
        StrCpy $1 "player"
    ${ElseIf} ${FileExists} "$0\wacup.exe"
        StrCpy $1 "64-bit"
        ; SCS_32BIT_BINARY is 0.
        System::Call 'kernel32::GetBinaryTypeW(w "$0\wacup.exe", *i .r2) i .r3'
        ${If} $3 != 0
        ${AndIf} $2 == 0
            StrCpy $1 "player"
        ${EndIf}
    ${EndIf}
FunctionEnd

; $0 names a folder: when it holds the player, its full form becomes
; $INSTDIR and the error flag is cleared; else the error flag is set, and a
; 64-bit WACUP's folder is kept in $9 when it is the first.
Function takeIfPlayer
    Call fullFolder
    Call playerIn
    ClearErrors
    ${If} $1 == "player"
        StrCpy $INSTDIR $0
        Return
    ${EndIf}
    ${If} $1 == "64-bit"
    ${AndIf} $9 == ""
        StrCpy $9 $0
    ${EndIf}
    SetErrors
FunctionEnd

!macro tryUninstallEntry root view name
    SetRegView ${view}
    ReadRegStr $0 ${root} "${k_uninstallKeys}\${name}" "UninstallString"
    SetRegView 32
    Call folderOfCommand
    Call takeIfPlayer
    IfErrors 0 found
!macroend

!macro tryProgramFiles variable name
    ReadEnvStr $0 "${variable}"
    ${IfThen} $0 != "" ${|} StrCpy $0 "$0\${name}" ${|}
    Call cleanPath
    ${If} $8 == ""
    ${AndIf} ${name} == "Winamp"
        StrCpy $8 $0
    ${EndIf}
    Call takeIfPlayer
    IfErrors 0 found
!macroend

; The first folder that holds the player: the one the player's uninstall
; entry names, in the 32-bit registry, the 64-bit one, the user's own; then
; Program Files, the 32-bit one first. Then the same for the successor,
; WACUP: its entry's folder in either registry view, then its folder in
; either Program Files. A 64-bit WACUP is passed over. When none holds the
; player, the page shows the first 64-bit WACUP passed over, so that the
; user learns why it is refused, else the first Program Files\Winamp.
Function findPlayer
    StrCpy $8 ""
    StrCpy $9 ""
    !insertmacro tryUninstallEntry HKLM 32 Winamp
    ${If} ${RunningX64}
        !insertmacro tryUninstallEntry HKLM 64 Winamp
    ${EndIf}
    !insertmacro tryUninstallEntry HKCU 32 Winamp
    !insertmacro tryProgramFiles "ProgramFiles(x86)" Winamp
    ; A 32-bit program on 64-bit Windows sees the 64-bit folder only here.
    !insertmacro tryProgramFiles "ProgramW6432" Winamp
    !insertmacro tryProgramFiles "ProgramFiles" Winamp
    !insertmacro tryUninstallEntry HKLM 32 WACUP
    ${If} ${RunningX64}
        !insertmacro tryUninstallEntry HKLM 64 WACUP
    ${EndIf}
    !insertmacro tryProgramFiles "ProgramFiles(x86)" WACUP
    !insertmacro tryProgramFiles "ProgramW6432" WACUP
    !insertmacro tryProgramFiles "ProgramFiles" WACUP
    StrCpy $0 $8
    ${If} $9 != ""
    ${AndIfNot} ${Silent}
        StrCpy $0 $9
    ${EndIf}
    Call fullFolder
    StrCpy $INSTDIR $0
  found:
FunctionEnd
