; The install's writes, made so that a run that fails loses nothing of a
; working install: the new files are written under names of their own
; first; only when both are whole are the earlier ones moved aside and the
; new ones moved in, and the entry written last. Any failure on the way
; undoes this run's steps (rollBack) and leaves the earlier DLL, uninstaller
; and entry as they were.

!define k_dll "gen_zemro.dll"
; Neither name matches gen_*.dll, so the player never loads either.
!define k_new ".new"
!define k_aside ".old"

Var plugins      ; $INSTDIR\Plugins
Var key          ; the entry's key, below the uninstall keys
Var madePlugins  ; 1 when this run made the Plugins folder
Var dllAside     ; 1 when the earlier DLL is under its aside name
Var uninstAside  ; the same for the earlier uninstaller
Var dllIn        ; 1 when the new DLL is in its place
Var uninstIn
Var entryWritten ; 1 once this run began to write the entry
Var keyExisted   ; 1 when the key was there before this run

; The values the entry is made of: each one kept before the entry is
; written, so that a write that fails can put the earlier ones back.
!macro entryValues do
    !insertmacro ${do} Str DisplayName
    !insertmacro ${do} Str DisplayVersion
    !insertmacro ${do} Str Publisher
    !insertmacro ${do} Str DisplayIcon
    !insertmacro ${do} DWORD EstimatedSize
    !insertmacro ${do} Str InstallLocation
    !insertmacro ${do} Str UninstallString
    !insertmacro ${do} Str QuietUninstallString
    !insertmacro ${do} DWORD NoModify
    !insertmacro ${do} DWORD NoRepair
!macroend
!macro declareValue kind name
    Var earlier${name}
!macroend
!macro keepValue kind name
    ReadReg${kind} $earlier${name} HKLM "${k_uninstallKeys}\$key" "${name}"
!macroend
!macro restoreValue kind name
    ${If} $earlier${name} == ""
        DeleteRegValue HKLM "${k_uninstallKeys}\$key" "${name}"
    ${Else}
        WriteReg${kind} HKLM "${k_uninstallKeys}\$key" "${name}" $earlier${name}
    ${EndIf}
!macroend
!insertmacro entryValues declareValue

; Moves the file $plugins\${name}${from} to $plugins\${name}${to}; on success
; sets ${flag} to 1, else the error flag. A file held by another program
; may be reported moved when it was not (Wine does so): the names are looked
; at.
!macro moveFile name from to flag
    ClearErrors
    Rename "$plugins\${name}${from}" "$plugins\${name}${to}"
    ${IfNot} ${Errors}
    ${AndIfNot} ${FileExists} "$plugins\${name}${from}"
    ${AndIf} ${FileExists} "$plugins\${name}${to}"
        StrCpy ${flag} 1
    ${Else}
        SetErrors
    ${EndIf}
!macroend

; The earlier file $plugins\${name}, when there is one, goes under its aside
; name; the error flag is set when it cannot, or when a folder has its name.
!macro moveAside name flag
    ClearErrors
    ${If} ${FileExists} "$plugins\${name}\*.*"
        SetErrors
    ${ElseIf} ${FileExists} "$plugins\${name}"
        !insertmacro moveFile ${name} "" ${k_aside} ${flag}
    ${EndIf}
!macroend

; Undoes what this run did, in the reverse order, and forgets it: called by
; the steps when one fails and by .onInstFailed when the installer's own
; writing of a file gives up.
Function rollBack
    ; Ended before its first step.
    ${IfThen} $plugins == "" ${|} Return ${|}
    ${If} $entryWritten == 1
        ${If} $keyExisted == 1
            !insertmacro entryValues restoreValue
        ${Else}
            DeleteRegKey HKLM "${k_uninstallKeys}\$key"
        ${EndIf}
    ${EndIf}
    ${IfThen} $dllIn == 1 ${|} Delete "$plugins\${k_dll}" ${|}
    ${IfThen} $uninstIn == 1 ${|} Delete "$plugins\${k_uninstaller}" ${|}
    ${IfThen} $dllAside == 1 ${|} Rename "$plugins\${k_dll}${k_aside}" "$plugins\${k_dll}" ${|}
    ${IfThen} $uninstAside == 1 ${|} Rename "$plugins\${k_uninstaller}${k_aside}" "$plugins\${k_uninstaller}" ${|}
    Delete "$plugins\${k_dll}${k_new}"
    Delete "$plugins\${k_uninstaller}${k_new}"
    ${IfThen} $madePlugins == 1 ${|} RMDir "$plugins" ${|}
    StrCpy $entryWritten 0
    StrCpy $dllIn 0
    StrCpy $uninstIn 0
    StrCpy $dllAside 0
    StrCpy $uninstAside 0
    StrCpy $madePlugins 0
FunctionEnd

!macro giveUp what
    Call rollBack
    MessageBox MB_OK|MB_ICONSTOP "${what}: gen_zemro was not installed, and what was there before is as it was." /SD IDOK
    Abort "${what}: gen_zemro was not installed."
!macroend

; $0, a file's size in KB, rounded up, as the list of programs shows it.
Function sizeInKb
    FileOpen $1 $0 r
    FileSeek $1 0 END $0
    FileClose $1
    IntOp $0 $0 + 1023
    IntOp $0 $0 / 1024
FunctionEnd

Function writeEntry
    StrCpy $keyExisted 0
    ClearErrors
    EnumRegValue $0 HKLM "${k_uninstallKeys}\$key" 0
    ${IfNot} ${Errors}
        StrCpy $keyExisted 1
        !insertmacro entryValues keepValue
    ${EndIf}
    StrCpy $0 "$plugins\${k_dll}"
    Call sizeInKb
    StrCpy $2 $0
    StrCpy $0 "$plugins\${k_uninstaller}"
    Call sizeInKb
    IntOp $2 $2 + $0
    StrCpy $entryWritten 1
    StrCpy $1 "${k_uninstallKeys}\$key"
    ClearErrors
    WriteRegStr HKLM $1 "DisplayName" "Gen_Zemro ${ZEMRO_VERSION} (Winamp plug-in, $INSTDIR)"
    WriteRegStr HKLM $1 "DisplayVersion" "${ZEMRO_VERSION}"
    WriteRegStr HKLM $1 "Publisher" "Martin and the gen_zemro contributors"
    WriteRegStr HKLM $1 "DisplayIcon" "$plugins\${k_uninstaller}"
    WriteRegDWORD HKLM $1 "EstimatedSize" $2
    WriteRegStr HKLM $1 "InstallLocation" "$plugins"
    WriteRegStr HKLM $1 "UninstallString" '"$plugins\${k_uninstaller}"'
    ; Started in place, the uninstaller is the process that was started, so
    ; its exit code is the one the caller gets.
    WriteRegStr HKLM $1 "QuietUninstallString" '"$plugins\${k_uninstaller}" /S _?=$plugins'
    WriteRegDWORD HKLM $1 "NoModify" 1
    WriteRegDWORD HKLM $1 "NoRepair" 1
FunctionEnd

; The names of this run, and nothing left that an earlier run left under
; the new and aside names, which are no one's.
Function prepareFiles
    StrCpy $plugins "$INSTDIR\Plugins"
    StrCpy $0 $plugins
    Call keyOf
    StrCpy $key $0
    StrCpy $madePlugins 0
    ${IfNotThen} ${FileExists} "$plugins\*.*" ${|} StrCpy $madePlugins 1 ${|}
    Delete "$plugins\${k_dll}${k_new}"
    Delete "$plugins\${k_uninstaller}${k_new}"
    Delete "$plugins\${k_dll}${k_aside}"
    Delete "$plugins\${k_uninstaller}${k_aside}"
    SetOutPath "$plugins"
FunctionEnd

; The rest of the steps, once the new DLL is written under its new name.
Function installFiles
    ClearErrors
    WriteUninstaller "$plugins\${k_uninstaller}${k_new}"
    ${If} ${Errors}
        !insertmacro giveUp "$plugins\${k_uninstaller} cannot be written"
    ${EndIf}

    !insertmacro moveAside ${k_dll} $dllAside
    ${If} ${Errors}
        !insertmacro giveUp "$plugins\${k_dll} is in use or cannot be replaced"
    ${EndIf}
    !insertmacro moveAside ${k_uninstaller} $uninstAside
    ${If} ${Errors}
        !insertmacro giveUp "$plugins\${k_uninstaller} is in use or cannot be replaced"
    ${EndIf}
    !insertmacro moveFile ${k_dll} ${k_new} "" $dllIn
    ${If} ${Errors}
        !insertmacro giveUp "$plugins\${k_dll} cannot be written"
    ${EndIf}
    !insertmacro moveFile ${k_uninstaller} ${k_new} "" $uninstIn
    ${If} ${Errors}
        !insertmacro giveUp "$plugins\${k_uninstaller} cannot be written"
    ${EndIf}

    Call writeEntry
    ${If} ${Errors}
        !insertmacro giveUp "The entry in the list of installed programs cannot be written"
    ${EndIf}

    ; Done: the earlier files go, and so do the other entries of this folder
    ; (an older release's, or one that named the folder under another text).
    Delete /REBOOTOK "$plugins\${k_dll}${k_aside}"
    Delete /REBOOTOK "$plugins\${k_uninstaller}${k_aside}"
    StrCpy $R5 $plugins
    StrCpy $R6 $key
    StrCpy $R7 "remove"
    Call entriesOf
FunctionEnd
