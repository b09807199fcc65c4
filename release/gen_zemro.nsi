; The installer of gen_zemro: puts gen_zemro.dll into the Plugins folder of
; the player's folder, with an uninstaller beside it and an entry in the
; system's list of installed programs. Built by scripts/release.sh:
;   makensis -DZEMRO_VERSION=0.2 -DZEMRO_DLL=<gen_zemro.dll> -DZEMRO_OUT=<setup.exe> gen_zemro.nsi
; In silent mode (/S) every question that the interactive form would ask is
; answered by giving up: the installer then exits with code 2 and has
; written nothing.

!ifndef ZEMRO_VERSION | ZEMRO_DLL | ZEMRO_OUT
    !error "ZEMRO_VERSION, ZEMRO_DLL and ZEMRO_OUT must be defined"
!endif

Unicode true
!include LogicLib.nsh
!include FileFunc.nsh

!define k_playerKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp"
!define k_ownKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\gen_zemro"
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

DirText "Setup puts gen_zemro.dll, which sorts the playlist by track length, into the Plugins folder \
of the Winamp folder below. Setup goes on only with a folder that holds winamp.exe." "Winamp folder"
UninstallText "This removes gen_zemro.dll and its uninstaller from the Plugins folder below. \
Winamp and its other plug-ins stay as they are."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The folder of the file that the player's own uninstall entry names, or the
; usual place when there is no entry. A /D= on the command line wins.
Function .onInit
    ${If} $INSTDIR != ""
        Return
    ${EndIf}
    ReadRegStr $0 HKLM "${k_playerKey}" "UninstallString"
    StrCpy $1 $0 1
    ${If} $1 == '"'
        ; Quoted: the name ends at the closing quote.
        StrCpy $0 $0 "" 1
        StrCpy $2 0
        ${Do}
            StrCpy $1 $0 1 $2
            ${IfThen} $1 == '"' ${|} ${ExitDo} ${|}
            ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
            IntOp $2 $2 + 1
        ${Loop}
        StrCpy $0 $0 $2
    ${EndIf}
    ${If} $0 != ""
        ${GetParent} $0 $INSTDIR
    ${EndIf}
    ${If} $INSTDIR == ""
        StrCpy $INSTDIR "$PROGRAMFILES\Winamp"
    ${EndIf}
FunctionEnd

; Called on every change of the folder: Next stays disabled until the
; folder holds the player.
Function .onVerifyInstDir
    ${IfNot} ${FileExists} "$INSTDIR\winamp.exe"
        Abort
    ${EndIf}
FunctionEnd

; The player keeps its plug-ins loaded while it runs, and a loaded DLL
; cannot be replaced or removed.
!macro waitForPlayerToClose prefix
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
!insertmacro waitForPlayerToClose ""
!insertmacro waitForPlayerToClose "un."

Section
    ; The directory page checks this too, but a silent install has no pages.
    ${IfNot} ${FileExists} "$INSTDIR\winamp.exe"
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR does not hold winamp.exe." /SD IDOK
        Abort "$INSTDIR does not hold winamp.exe: nothing was changed."
    ${EndIf}
    Call waitForPlayerToClose

    SetOutPath "$INSTDIR\Plugins"
    File "/oname=gen_zemro.dll" "${ZEMRO_DLL}"
    WriteUninstaller "$INSTDIR\Plugins\${k_uninstaller}"

    WriteRegStr HKLM "${k_ownKey}" "DisplayName" "Gen_Zemro ${ZEMRO_VERSION} (Winamp plug-in)"
    WriteRegStr HKLM "${k_ownKey}" "DisplayVersion" "${ZEMRO_VERSION}"
    WriteRegStr HKLM "${k_ownKey}" "Publisher" "Martin and the gen_zemro contributors"
    WriteRegStr HKLM "${k_ownKey}" "InstallLocation" "$INSTDIR\Plugins"
    WriteRegStr HKLM "${k_ownKey}" "UninstallString" '"$INSTDIR\Plugins\${k_uninstaller}"'
    WriteRegStr HKLM "${k_ownKey}" "QuietUninstallString" '"$INSTDIR\Plugins\${k_uninstaller}" /S'
    WriteRegDWORD HKLM "${k_ownKey}" "NoModify" 1
    WriteRegDWORD HKLM "${k_ownKey}" "NoRepair" 1
SectionEnd

; $INSTDIR is the uninstaller's own folder, or whatever _?= named. A wrong
; one (another folder, or a quoted path, which names no folder at all) must
; cost the user nothing: not the files, and not the entry either, which is
; the way back to them. Only the folder that holds both of its files is its
; own.
Function un.onInit
    ${IfNot} ${FileExists} "$INSTDIR\gen_zemro.dll"
    ${OrIfNot} ${FileExists} "$INSTDIR\${k_uninstaller}"
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR does not hold gen_zemro.dll and ${k_uninstaller}: \
nothing was removed." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

; The uninstaller lives in the Plugins folder, which is its $INSTDIR. It
; removes the two files the installer wrote and the entry, nothing else: the
; folder is the player's.
Section "Uninstall"
    Call un.waitForPlayerToClose
    ClearErrors
    Delete "$INSTDIR\gen_zemro.dll"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\gen_zemro.dll cannot be removed." /SD IDOK
        Abort "$INSTDIR\gen_zemro.dll cannot be removed."
    ${EndIf}
    Delete "$INSTDIR\${k_uninstaller}"
    DeleteRegKey HKLM "${k_ownKey}"
SectionEnd
