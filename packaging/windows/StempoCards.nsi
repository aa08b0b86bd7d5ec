; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of the Windows version, for one user and without administrator's rights:
; the program in the user's own programs folder, a Start-menu entry, an entry in the list of
; installed programs, and an uninstaller that keeps the user's settings unless asked.
; scripts/package-windows makes it with Debian's makensis and gives:
;   VERSION  the program's version (1.0.0)
;   STAGE    the folder of the portable copy, whose files are installed
;   FILES    an include with the uninstaller's Delete and RMDir lines for exactly those files
;   TEXTS    an include with the translated texts of StempoCards.installer.xml
;   ICON     the program's icon file
;   OUTFILE  the installer to write
; The program counts as installed by the uninstaller beside it (i18n/UInstallLayout) and then
; keeps each user's settings in %APPDATA%\StempoCards.
; A 64-bit installer, as the program is: one Windows runs without its 32-bit part.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define PRODUCT "Stempo Cards"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\StempoCards"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\StempoCards"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\StempoCards.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the language of a Windows in none of the others; otherwise the installer
; speaks the language of the user's Windows, as the program does.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!include "${TEXTS}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "the StempoCards authors"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "GPL-3.0-or-later"

Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\StempoCards.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the StempoCards authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\StempoCards.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Not chosen unless the user ticks it, or gives /REMOVESETTINGS to a silent uninstall (/S).
; Before the program's files, whose folder goes last: a silent uninstall has ended when it
; has gone.
Section /o "un.$(RemoveSettings)" UnSecSettings
  Delete "$APPDATA\StempoCards\StempoCards.ini"
  RMDir "$APPDATA\StempoCards"
SectionEnd

; Only the files the installer put there go, so that a folder chosen with other files in it
; keeps them.
Section "un.${PRODUCT}" UnSecProgram
  SectionIn RO
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecSettings} $(RemoveSettingsText)
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
