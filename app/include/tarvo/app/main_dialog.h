#pragma once
// The main dialog: pick the measurement file and the layout, run the report
// command, remember the layout and the check box between runs.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tarvo/command/report_session.h"
#include "tarvo/header/settings_store.h"
#include "tarvo/reports/prompts.h"

namespace tarvo::app {

inline constexpr const char* kMainCaption = "TarvoReport - 水准等级测量报表输出程序 V3.3";
inline constexpr const char* kUsageText =
    "使用说明：\n"
    "\n"
    "第一步：点击“打开文件”按钮打开需要转换的Tarvo原始TQR测量数据文件；\n"
    "第二步：首先选择要生成电子表格的格式，然后点击“生成报表“按钮生成相应Excel格式报表文件。";
inline constexpr int kPathId = 1016;
inline constexpr int kOpenFileId = 1000;
inline constexpr int kLayoutId = 1017;
inline constexpr int kReportId = 1018;
inline constexpr int kOpenLastId = 1005;
inline constexpr int kAboutCommand = 16;

class CTarvoReportDlg : public wxDialog {
  public:
    using FileAsker = std::function<std::optional<std::string>()>;

    // `prompts` and `askFile` replace the dialogs the program shows (tests);
    // null/empty means the desktop's own.
    CTarvoReportDlg(wxWindow* parent, header::SettingsStore& store,
                    reports::Prompts* prompts = nullptr, FileAsker askFile = {});
    ~CTarvoReportDlg() override;

    void OnReportCommand();  // button 1018, also Enter
    void OnOpenFile();       // button 1000
    void ShowAbout();
    // The measurement file the program was started with (a double-clicked
    // .tqr file, "Open with", the desktop file's argument) goes into the
    // path box.
    void ShowMeasurementFile(const std::string& path);

    command::ReportSession& Session() { return *session_; }
    wxTextCtrl* PathBox() const { return path_; }
    wxChoice* LayoutBox() const { return layout_; }
    wxCheckBox* OpenLastBox() const { return openLast_; }

  private:
    void CreateControls();
    void DataExchange(bool fromControls);
    void OnContextMenu(wxContextMenuEvent& event);
#ifdef __WXMSW__
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;
#endif

    header::SettingsStore& store_;
    std::unique_ptr<reports::Prompts> ownPrompts_;
    reports::Prompts* prompts_;
    FileAsker askFile_;
    std::unique_ptr<command::ReportSession> session_;
    wxTextCtrl* path_ = nullptr;
    wxChoice* layout_ = nullptr;
    wxCheckBox* openLast_ = nullptr;
};

}  // namespace tarvo::app
