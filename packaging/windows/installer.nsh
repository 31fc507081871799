; Additions to the installer that CPack's NSIS generator makes: the file type
; of the measurement files, opened with the desktop program, registered for
; every user of the machine (the installer runs as administrator) and
; removed again by the uninstaller.

!macro TarvoRegisterMeasurementFiles
  WriteRegStr HKLM "Software\Classes\.tqr" "" "TarvoReport.tqr"
  WriteRegStr HKLM "Software\Classes\TarvoReport.tqr" "" "TQR测量数据文件"
  WriteRegStr HKLM "Software\Classes\TarvoReport.tqr\DefaultIcon" "" '"$INSTDIR\tarvoreport.exe",0'
  WriteRegStr HKLM "Software\Classes\TarvoReport.tqr\shell\open\command" "" '"$INSTDIR\tarvoreport.exe" "%1"'
  ; Explorer shows the new type at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

!macro TarvoRemoveMeasurementFiles
  DeleteRegKey HKLM "Software\Classes\TarvoReport.tqr"
  ; The extension only while it is still ours.
  ReadRegStr $0 HKLM "Software\Classes\.tqr" ""
  StrCmp $0 "TarvoReport.tqr" 0 +2
    DeleteRegKey HKLM "Software\Classes\.tqr"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend
