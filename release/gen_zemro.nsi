; The installer of gen_zemro: puts gen_zemro.dll into the Plugins folder of
; the player's folder, with an uninstaller beside it and an entry of that
; folder's own in the system's list of installed programs. Built by
; scripts/release.sh:
;   makensis -DZEMRO_VERSION=0.2 -DZEMRO_DLL=<gen_zemro.dll> -DZEMRO_LICENSE=<LICENSE.txt> \
;       -DZEMRO_OUT=<setup.exe> gen_zemro.nsi
; In silent mode (/S) every question is answered by giving up: the installer
; then exits with code 2 and leaves nothing of this release behind.

!ifndef ZEMRO_VERSION | ZEMRO_DLL | ZEMRO_LICENSE | ZEMRO_OUT
    !error "ZEMRO_VERSION, ZEMRO_DLL, ZEMRO_LICENSE and ZEMRO_OUT must be defined"
!endif

Unicode true
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define k_uninstallKeys "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define k_playerKey "${k_uninstallKeys}\Winamp"
; Where 0.2 and earlier wrote the one entry that every install shared.
!define k_sharedKey "${k_uninstallKeys}\gen_zemro"
!define k_uninstaller "gen_zemro-uninstall.exe"
; The player's main window has this class while the player runs.
!define k_playerClass "Winamp v1.x"

Name "Gen_Zemro ${ZEMRO_VERSION}"
OutFile "${ZEMRO_OUT}"
RequestExecutionLevel admin
XPStyle on
ShowInstDetails show
ShowUninstDetails show
; A file that cannot be written is never skipped: Retry or Cancel.
AllowSkipFiles off

VIProductVersion "${ZEMRO_VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Gen_Zemro"
VIAddVersionKey /LANG=0 "ProductVersion" "${ZEMRO_VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${ZEMRO_VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Installer of the Winamp plug-in gen_zemro"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 Martin and the gen_zemro contributors, MIT licence"

LicenseData "${ZEMRO_LICENSE}"
DirText "Setup puts gen_zemro.dll, which sorts the playlist by track length, into the Plugins folder \
of the Winamp folder below. Setup goes on only with a folder that holds winamp.exe." "Winamp folder"
UninstallText "This removes gen_zemro.dll and its uninstaller from the Plugins folder below. \
Winamp and its other plug-ins stay as they are."

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var givenFolder ; 1 when the command line named the folder with /D=

!macro sharedFunctions prefix
; $0, a path as a user or a program may write it (either slash, doubled or
; trailing separators, spaces around it), as Windows writes it. A leading
; \\ (a network share) stays.
Function ${prefix}cleanPath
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

; $0, a folder, becomes the name of the uninstall key of the install in it:
; the folder itself, with "/" for "\" (which a key's name cannot hold), so
; that each copy of the player keeps an entry of its own. Windows compares
; keys' names without case, as it does folders' names.
Function ${prefix}keyOf
    StrCpy $3 ""
    StrCpy $2 0
    ${Do}
        StrCpy $1 $0 1 $2
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ${IfThen} $1 == "\" ${|} StrCpy $1 "/" ${|}
        StrCpy $3 "$3$1"
        IntOp $2 $2 + 1
    ${Loop}
    StrCpy $0 "${k_uninstallKeys}\gen_zemro $3"
FunctionEnd

; Removes the entries that name the Plugins folder $5 as theirs: its own
; and the shared one of an older version, not another folder's.
Function ${prefix}removeEntriesOf
    StrCpy $0 $5
    Call ${prefix}keyOf
    StrCpy $6 $0
    ${ForEach} $7 1 2 + 1
        ${IfThen} $7 == 2 ${|} StrCpy $6 "${k_sharedKey}" ${|}
        ReadRegStr $0 HKLM $6 "InstallLocation"
        Call ${prefix}cleanPath
        ${If} $0 == $5
            DeleteRegKey HKLM $6
        ${EndIf}
    ${Next}
FunctionEnd

; The player keeps its plug-ins loaded while it runs, and a loaded DLL
; cannot be replaced or removed.
Function ${prefix}waitForPlayerToClose
  retry:
    FindWindow $0 "${k_playerClass}"
    StrCmp $0 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Winamp is running. Close it, then press Retry." \
        /SD IDCANCEL IDRETRY retry
    Abort "Winamp is running: nothing was changed."
  closed:
FunctionEnd
!macroend
!insertmacro sharedFunctions ""
!insertmacro sharedFunctions "un."

; $0, a command as the player writes it into UninstallString (quoted or
; not, with arguments or none, with variables to expand), becomes the
; folder of the file it names.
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

; A "/D=" on the command line, the folder or the whole option quoted or not:
; the folder in $0 and 1 in $givenFolder. The installer's own reading drops a
; quoted value, and $CMDLINE has lost the option: this reads the line as started.
Function readGivenFolder
    StrCpy $givenFolder 0
    System::Call 'kernel32::GetCommandLineW() w .r5'
    StrCpy $6 ""
    StrCpy $2 0
    ${Do}
        StrCpy $1 $5 4 $2
        StrCpy $3 $5 5 $2
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ${If} $1 S== " /D="
            IntOp $4 $2 + 4
            StrCpy $6 $5 "" $4
            StrCpy $givenFolder 1
        ${ElseIf} $3 S== ' "/D='
            IntOp $4 $2 + 5
            StrCpy $6 $5 "" $4
            StrCpy $givenFolder 1
        ${EndIf}
        IntOp $2 $2 + 1
    ${Loop}
    StrCpy $0 $6
    Call cleanPath
    StrCpy $1 $0 1
    ${IfThen} $1 == '"' ${|} StrCpy $0 $0 "" 1 ${|}
    StrCpy $1 $0 1 -1
    ${IfThen} $1 == '"' ${|} StrCpy $0 $0 -1 ${|}
    Call cleanPath
FunctionEnd

; $0 names a folder: when it holds the player, it becomes $INSTDIR and the
; error flag is cleared; else the error flag is set.
Function takeIfPlayer
    ClearErrors
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\winamp.exe"
        StrCpy $INSTDIR $0
        Return
    ${EndIf}
    SetErrors
FunctionEnd

!macro tryUninstallEntry root view
    SetRegView ${view}
    ReadRegStr $0 ${root} "${k_playerKey}" "UninstallString"
    SetRegView 32
    Call folderOfCommand
    Call takeIfPlayer
    IfErrors 0 found
!macroend

!macro tryProgramFiles variable
    ReadEnvStr $0 "${variable}"
    ${IfThen} $0 != "" ${|} StrCpy $0 "$0\Winamp" ${|}
    Call cleanPath
    ${IfThen} $8 == "" ${|} StrCpy $8 $0 ${|}
    Call takeIfPlayer
    IfErrors 0 found
!macroend

; A /D= names the folder, the player's or not: that one or none. Else the
; first folder that holds winamp.exe: the one the player's uninstall entry
; names, in the 32-bit registry, the 64-bit one, the user's own; then Program
; Files, the 32-bit one first. When none holds it, the page shows the first.
Function .onInit
    Call readGivenFolder
    ${If} $givenFolder == 1
        StrCpy $INSTDIR $0
        Return
    ${EndIf}
    StrCpy $8 "" ; the first Program Files folder, should none hold the player
    !insertmacro tryUninstallEntry HKLM 32
    ${If} ${RunningX64}
        !insertmacro tryUninstallEntry HKLM 64
    ${EndIf}
    !insertmacro tryUninstallEntry HKCU 32
    !insertmacro tryProgramFiles "ProgramFiles(x86)"
    ; A 32-bit program on 64-bit Windows sees the 64-bit folder only here.
    !insertmacro tryProgramFiles "ProgramW6432"
    !insertmacro tryProgramFiles "ProgramFiles"
    StrCpy $INSTDIR $8
  found:
FunctionEnd

; Called on every change of the folder: Next stays disabled until the
; folder holds the player.
Function .onVerifyInstDir
    ${IfNot} ${FileExists} "$INSTDIR\winamp.exe"
        Abort
    ${EndIf}
FunctionEnd

; Undoes this run's writes after one failed, so that no entry names a file
; that is not there, and ends the run.
!macro giveUp what
    Delete "$INSTDIR\Plugins\gen_zemro.dll"
    Delete "$INSTDIR\Plugins\${k_uninstaller}"
    StrCpy $5 "$INSTDIR\Plugins"
    Call removeEntriesOf
    MessageBox MB_OK|MB_ICONSTOP "${what}: gen_zemro was not installed." /SD IDOK
    Abort "${what}: gen_zemro was not installed."
!macroend

Section
    ; The directory page checks this too, but a silent install has no pages.
    ${IfNot} ${FileExists} "$INSTDIR\winamp.exe"
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR does not hold winamp.exe." /SD IDOK
        Abort "$INSTDIR does not hold winamp.exe: nothing was changed."
    ${EndIf}
    Call waitForPlayerToClose

    SetOutPath "$INSTDIR\Plugins"
    File "/oname=gen_zemro.dll" "${ZEMRO_DLL}"
    ClearErrors
    WriteUninstaller "$INSTDIR\Plugins\${k_uninstaller}"
    ${If} ${Errors}
        !insertmacro giveUp "$INSTDIR\Plugins\${k_uninstaller} cannot be written"
    ${EndIf}

    StrCpy $5 "$INSTDIR\Plugins"
    Call removeEntriesOf ; an older version's, in the shared key
    StrCpy $0 $5
    Call keyOf
    StrCpy $6 $0
    ; The size of both files, as the list of programs shows it.
    ${GetSize} "$5" "/M=gen_zemro*.* /S=0K /G=0" $7 $1 $2
    ClearErrors
    WriteRegStr HKLM $6 "DisplayName" "Gen_Zemro ${ZEMRO_VERSION} (Winamp plug-in)"
    WriteRegStr HKLM $6 "DisplayVersion" "${ZEMRO_VERSION}"
    WriteRegStr HKLM $6 "Publisher" "Martin and the gen_zemro contributors"
    WriteRegStr HKLM $6 "DisplayIcon" "$5\${k_uninstaller}"
    WriteRegDWORD HKLM $6 "EstimatedSize" $7
    WriteRegStr HKLM $6 "InstallLocation" "$5"
    WriteRegStr HKLM $6 "UninstallString" '"$5\${k_uninstaller}"'
    ; Started in place, the uninstaller is the process that was started, so
    ; its exit code is the one the caller gets.
    WriteRegStr HKLM $6 "QuietUninstallString" '"$5\${k_uninstaller}" /S _?=$5'
    WriteRegDWORD HKLM $6 "NoModify" 1
    WriteRegDWORD HKLM $6 "NoRepair" 1
    ${If} ${Errors}
        !insertmacro giveUp "The entry in the list of installed programs cannot be written"
    ${EndIf}
SectionEnd

Var hasDll ; 1 when the folder holds gen_zemro.dll

; $INSTDIR is the uninstaller's own folder, or whatever _?= named. A wrong
; one (another folder, or a quoted path) must cost the user nothing, not even
; the entry, which is the way back to the files. Its own folder holds the
; uninstaller; when the DLL has gone (the player's own uninstall takes it),
; the uninstaller and the entry still go.
Function un.onInit
    StrCpy $0 $INSTDIR
    ${GetOptions} $CMDLINE "/removeUninstaller" $1
    ${IfNot} ${Errors}
        ; The copy that the uninstaller started: its starter is about to end.
        ${ForEach} $1 1 150 + 1
            ClearErrors
            Delete "$0\${k_uninstaller}"
            ${IfNotThen} ${Errors} ${|} ${ExitFor} ${|}
            Sleep 200
        ${Next}
        Delete /REBOOTOK "$EXEPATH"
        Quit
    ${EndIf}
    Call un.cleanPath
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

; The uninstaller lives in the Plugins folder, which is its $INSTDIR. It
; removes the two files the installer wrote and the entry, nothing else: the
; folder is the player's.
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
    StrCpy $5 $INSTDIR
    Call un.removeEntriesOf
    ClearErrors
    Delete "$INSTDIR\${k_uninstaller}"
    ${If} ${Errors}
        ; It is this very program, started in place, which Windows will not
        ; delete while it runs: a copy of it in the temporary folder deletes
        ; it once it has ended. Failing that, it goes at the next restart.
        GetTempFileName $0
        ClearErrors
        CopyFiles /SILENT "$EXEPATH" "$0.exe"
        Exec '"$0.exe" /S /removeUninstaller _?=$INSTDIR'
        ${IfThen} ${Errors} ${|} Delete /REBOOTOK "$INSTDIR\${k_uninstaller}" ${|}
        Delete $0
    ${EndIf}
SectionEnd
