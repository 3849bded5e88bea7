; The Windows installer: for the user who runs it, with no administrator
; rights, in the user's own programs folder, which the program may write its
; fieldbus.dat into; a Start-menu entry that starts it there; an uninstaller.
; scripts/windows runs makensis with VERSION, EXE, CTL, README and OUTFILE defined.
Unicode true
; 64-bit like the program, so it runs where the program runs (and under wine64).
Target amd64-unicode
RequestExecutionLevel user
Name "VORN FIELDBUS Configurator"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\VORN FIELDBUS Configurator"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VORN FIELDBUS Configurator"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=fieldbus-configurator.exe" "${EXE}"
  File "/oname=fieldbus-ctl.exe" "${CTL}"
  File "/oname=README.md" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The working directory is $INSTDIR, the output path: fieldbus.dat lives there.
  CreateShortcut "$SMPROGRAMS\VORN FIELDBUS Configurator.lnk" "$INSTDIR\fieldbus-configurator.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "VORN FIELDBUS Configurator"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fieldbus-configurator.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\VORN FIELDBUS Configurator.lnk"
  Delete "$INSTDIR\fieldbus-configurator.exe"
  Delete "$INSTDIR\fieldbus-ctl.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\fieldbus.dat"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
