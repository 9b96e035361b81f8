; The setup program for Windows, made by scripts/package-windows from the
; same folder that goes into the zip:
;
;   makensis -NOCONFIG -INPUTCHARSET UTF8 -DVERSION=0.1.0 -DFILES=<files.nsh>
;            -DLICENCE=<licence.txt> -DICON=<coinlark.ico> -DOUTFILE=<setup.exe>
;            packaging/windows/coinlark.nsi
;
; FILES is made by that script: the macros COINLARK_INSTALL_FILES and
; COINLARK_REMOVE_FILES, one line for each file of the folder, in a fixed
; order, so the uninstaller removes exactly what was installed.
;
; It installs for the user who runs it, without admin rights, into
; %LOCALAPPDATA%\Programs\Coinlark unless the user picks another folder, and
; writes only there, to the user's Start menu and under HKCU. The user's
; settings (%APPDATA%\CoinlarkWidget) and start-at-login value are the
; program's own: an update keeps them, and the uninstaller keeps the
; settings.

!ifndef VERSION | FILES | LICENCE | ICON | OUTFILE
  !error "scripts/package-windows passes VERSION, FILES, LICENCE, ICON and OUTFILE"
!endif

; 64-bit: Debian's wine64 runs only 64-bit programs, and NSIS's default
; 32-bit installer exits there at once without a word. Windows itself then
; shows the installer the registry as the 64-bit program sees it.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
; No file times in the installer: two builds of one commit give the same
; bytes, and the installed files get the time they were installed.
SetDateSave off

!define PUBLISHER "The Coinlark developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Coinlark"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Coinlark"
; The program's single-instance token (src/app/shell/shell.h).
!define MUTEX "Global\CoinlarkWidget_SingleInstance_Mutex"
!define SYNCHRONIZE 0x00100000

Name "Coinlark"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Coinlark"
; An update goes where the earlier install is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Coinlark ${VERSION}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${FILES}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(WELCOME)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\coinlark.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RUN_PROGRAM)"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(SETTINGS_KEPT)"
!insertmacro MUI_UNPAGE_FINISH

; The first language is the one for a Windows whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Korean"

LangString WELCOME ${LANG_KOREAN} "Coinlark ${VERSION} 버전을 지금 로그인한 사용자 계정에만 설치합니다. 관리자 권한은 필요 없습니다.$\r$\n$\r$\n계속하려면 [다음]을 누르세요."
LangString WELCOME ${LANG_ENGLISH} "This installs Coinlark ${VERSION} for you alone; no administrator rights are needed.$\r$\n$\r$\nClick Next to continue."
LangString RUN_PROGRAM ${LANG_KOREAN} "Coinlark 실행"
LangString RUN_PROGRAM ${LANG_ENGLISH} "Run Coinlark"
LangString STILL_RUNNING ${LANG_KOREAN} "Coinlark가 실행 중입니다.$\r$\n$\r$\n알림 영역의 Coinlark 아이콘을 오른쪽 클릭하고 '종료'를 고른 다음 [다시 시도]를 누르세요."
LangString STILL_RUNNING ${LANG_ENGLISH} "Coinlark is running.$\r$\n$\r$\nRight-click the Coinlark icon in the notification area, choose '종료' (Quit), then choose Retry."
LangString SETTINGS_KEPT ${LANG_KOREAN} "Coinlark를 컴퓨터에서 제거했습니다.$\r$\n$\r$\n설정은 지우지 않았습니다 ($APPDATA\CoinlarkWidget). 다시 설치하면 그대로 쓰입니다. 필요 없으면 이 폴더를 지우세요."
LangString SETTINGS_KEPT ${LANG_ENGLISH} "Coinlark has been removed from your computer.$\r$\n$\r$\nYour settings are kept ($APPDATA\CoinlarkWidget), ready for a later install. Delete that folder if you no longer need them."

; Explorer's Details tab of setup.exe and of the uninstaller it writes.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Coinlark"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright 2026 ${PUBLISHER}, MIT licence"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Coinlark ${VERSION} setup and uninstaller"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

; A running Coinlark holds its files open on Windows, and one started from
; the old files would outlive them. Until the user has ended it, nothing is
; changed: a silent run ends with status 2, a user may retry or cancel.
!macro COINLARK_WAIT_UNTIL_ENDED un
  Function ${un}WaitUntilEnded
    ${Do}
      System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${MUTEX}") p .r0'
      ${If} $0 = 0
        Return
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r0)'
      ${If} ${Silent}
        SetErrorLevel 2
        Quit
      ${EndIf}
      ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(STILL_RUNNING)" IDRETRY`
        SetErrorLevel 1
        Quit
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend
!insertmacro COINLARK_WAIT_UNTIL_ENDED ""
!insertmacro COINLARK_WAIT_UNTIL_ENDED "un."

Function .onInit
  SetShellVarContext current
  Call WaitUntilEnded
FunctionEnd

; The last page before files are written: the program may have been started
; while the user read the earlier ones.
Function DirectoryLeave
  Call WaitUntilEnded
FunctionEnd

Section "Coinlark"
  !insertmacro COINLARK_INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the program in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Coinlark.lnk" "$INSTDIR\coinlark.exe"

  ; Settings > Apps: the entry that removes it.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Coinlark"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\coinlark.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetShellVarContext current
  Call un.WaitUntilEnded
FunctionEnd

Section "Uninstall"
  ; Only the files this version installed: a folder the user chose may hold
  ; files of their own, and those stay, with the folder.
  !insertmacro COINLARK_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Coinlark.lnk"

  ; Start at login goes with the program it starts; a value that starts a
  ; copy elsewhere (an unzipped one) is that copy's.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $0 $0 "" 1
  ${EndIf}
  StrLen $2 "$INSTDIR\"
  StrCpy $1 $0 $2
  ${If} $1 == "$INSTDIR\"
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
