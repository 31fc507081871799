#pragma once
#include <wx/dialog.h>

namespace tarvo::app {

// The About box: icon, version line, a second line and an OK button.
class CAboutDlg : public wxDialog {
  public:
    explicit CAboutDlg(wxWindow* owner);
};

inline constexpr const char* kAboutVersionText = "TarvoReport 3.32 版  Build 2014-09-05";
inline constexpr const char* kAboutSecondLine = "水准等级测量报表输出程序";
inline constexpr const char* kAboutMenuText = "关于 TarvoReport...";

}  // namespace tarvo::app
