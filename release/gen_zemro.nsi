; The installer of gen_zemro: puts gen_zemro.dll into the Plugins folder of
; the player's folder, with an uninstaller beside it and an entry of that
; folder's own in the system's list of installed programs. Built by
; scripts/release.sh:
;   makensis -DZEMRO_VERSION=0.2.1 -DZEMRO_DLL=<gen_zemro.dll> -DZEMRO_LICENSE=<LICENSE.txt> \
;       -DZEMRO_UNINSTALLER_KB=<size> -DZEMRO_OUT=<setup.exe> gen_zemro.nsi
; ZEMRO_UNINSTALLER_KB is the uninstaller's size, which the space required
; counts: a first build with -DZEMRO_UNINSTALLER_COPY=<file> writes the
; uninstaller there to be measured.
; In silent mode (/S) every question is answered by giving up: the installer
; then exits with code 2 and leaves what was there as it was.

!ifndef ZEMRO_VERSION | ZEMRO_DLL | ZEMRO_LICENSE | ZEMRO_OUT | ZEMRO_UNINSTALLER_KB
    !error "ZEMRO_VERSION, ZEMRO_DLL, ZEMRO_LICENSE, ZEMRO_UNINSTALLER_KB and ZEMRO_OUT must be defined"
!endif
!ifdef ZEMRO_UNINSTALLER_COPY
    !uninstfinalize 'cp "%1" "${ZEMRO_UNINSTALLER_COPY}"'
!endif

Unicode true
!addincludedir "${__FILEDIR__}"
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include x64.nsh

!define k_uninstallKeys "Software\Microsoft\Windows\CurrentVersion\Uninstall"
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

VIProductVersion "${ZEMRO_VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Gen_Zemro"
VIAddVersionKey /LANG=0 "ProductVersion" "${ZEMRO_VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${ZEMRO_VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Installer of the Winamp plug-in gen_zemro"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 Martin and the gen_zemro contributors, MIT licence"

LicenseData "${ZEMRO_LICENSE}"
DirText "Setup puts gen_zemro.dll, which sorts the playlist by track length, into the Plugins folder \
of the Winamp folder below. Setup goes on only with a folder that holds winamp.exe (or the 32-bit \
WACUP's wacup.exe)." "Winamp folder"
UninstallText "This removes gen_zemro.dll and its uninstaller from the Plugins folder below. \
Winamp and its other plug-ins stay as they are."

Page license
Page directory "" "" leaveDirectory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!include folders.nsh
!include find_player.nsh
!include install_steps.nsh
!include uninstall.nsh

; A /D= names the folder, the player's or not: that one or none; else the
; page proposes the player's folder. An option that the installer does not
; know ends it before anything is changed.
Function .onInit
    Call readOptions
    ${If} $badOption != ""
        MessageBox MB_OK|MB_ICONSTOP "Unknown option $badOption: gen_zemro was not installed. \
The options are /S, /NCRC and, last, /D=<the Winamp folder>." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    ${If} $givenFolder == 1
        Call fullFolder
        StrCpy $INSTDIR $0
    ${Else}
        Call findPlayer
    ${EndIf}
    Call removeGoneEntries
FunctionEnd

; Called on every change of the folder: Next stays disabled until the
; folder holds the player, or a WACUP that leaving the page refuses.
Function .onVerifyInstDir
    StrCpy $0 $INSTDIR
    Call playerIn
    ${IfThen} $1 == "" ${|} Abort ${|}
FunctionEnd

Function leaveDirectory
    StrCpy $0 $INSTDIR
    Call playerIn
    ${If} $1 == "64-bit"
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\wacup.exe is not a 32-bit program: the 64-bit WACUP cannot \
load the 32-bit gen_zemro.dll. Choose the folder of a 32-bit Winamp or WACUP."
        Abort
    ${EndIf}
FunctionEnd

; The installer's own writing of a file gave up (a full disk, for one).
Function .onInstFailed
    Call rollBack
FunctionEnd

Section
    ; The uninstaller, which the installer writes rather than unpacks.
    AddSize ${ZEMRO_UNINSTALLER_KB}
    ${If} $goneEntries != ""
        DetailPrint "Removed the entries of gen_zemro whose folder is gone:$goneEntries"
    ${EndIf}
    ; The directory page checks this too, but a silent install has no pages,
    ; and the folder may have been typed in any form.
    StrCpy $0 $INSTDIR
    Call fullFolder
    StrCpy $INSTDIR $0
    Call playerIn
    ${If} $1 == "64-bit"
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\wacup.exe is not a 32-bit program: the 64-bit WACUP cannot \
load the 32-bit gen_zemro.dll." /SD IDOK
        Abort "$INSTDIR holds the 64-bit WACUP: nothing was changed."
    ${ElseIf} $1 == ""
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR holds neither winamp.exe nor wacup.exe." /SD IDOK
        Abort "$INSTDIR holds neither winamp.exe nor wacup.exe: nothing was changed."
    ${EndIf}

    ; An older installer run after a newer one would take its place.
    StrCpy $R5 "$INSTDIR\Plugins"
    StrCpy $R7 "read"
    Call entriesOf
    ${If} $R8 != ""
        ${VersionCompare} $R8 "${ZEMRO_VERSION}" $0
        ${If} $0 == 1
            MessageBox MB_YESNO|MB_ICONEXCLAMATION "Gen_Zemro $R8 is installed in $INSTDIR, a newer release \
than this one, ${ZEMRO_VERSION}. Replace it with the older release?" /SD IDNO IDYES older
            Abort "Gen_Zemro $R8, newer than ${ZEMRO_VERSION}, is installed: nothing was changed."
          older:
        ${EndIf}
    ${EndIf}
    Call waitForPlayerToClose
    Call prepareFiles
    ; Here, not in a function, so that the space required counts it. A file
    ; that cannot be written whole ends the run here, through .onInstFailed,
    ; when the user gives up (silent: at once).
    File "/oname=${k_dll}${k_new}" "${ZEMRO_DLL}"
    Call installFiles
SectionEnd
