; The Windows installer: for the user who runs it, with no administrator
; rights, in the user's own programs folder, which the program may write its
; fieldbus.dat into; a Start-menu entry that starts it there and one for the
; user guide; an uninstaller. Both show the program's icon.
; scripts/windows runs makensis with VERSION, EXE, CTL, README, DOCS (the
; folder of the guide's pages), ICON and OUTFILE defined.
Unicode true
; 64-bit like the program, so it runs where the program runs (and under wine64).
Target amd64-unicode
RequestExecutionLevel user
Name "VORN FIELDBUS Configurator"
Icon "${ICON}"
UninstallIcon "${ICON}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\VORN FIELDBUS Configurator"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VORN FIELDBUS Configurator"
!define GUIDE_ENTRY "$SMPROGRAMS\VORN FIELDBUS Configurator User Guide.lnk"
!include FileFunc.nsh

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR\docs"
  File "${DOCS}\*.html" "${DOCS}\*.png"
  SetOutPath "$INSTDIR"
  File "/oname=fieldbus-configurator.exe" "${EXE}"
  File "/oname=fieldbus-ctl.exe" "${CTL}"
  File "/oname=README.md" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The working directory is $INSTDIR, the output path: fieldbus.dat lives there.
  CreateShortcut "$SMPROGRAMS\VORN FIELDBUS Configurator.lnk" "$INSTDIR\fieldbus-configurator.exe"
  CreateShortcut "${GUIDE_ENTRY}" "$INSTDIR\docs\usage.html"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "VORN FIELDBUS Configurator"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "VORN"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fieldbus-configurator.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; What the folder holds, in KiB, as Windows' list of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\VORN FIELDBUS Configurator.lnk"
  Delete "${GUIDE_ENTRY}"
  Delete "$INSTDIR\docs\*.html"
  Delete "$INSTDIR\docs\*.png"
  RMDir "$INSTDIR\docs"
  Delete "$INSTDIR\fieldbus-configurator.exe"
  Delete "$INSTDIR\fieldbus-ctl.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\fieldbus.dat"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
