#pragma once
// The report command's prompts as the desktop program shows them: the header
// dialog, file dialogs, message boxes, the wait cursor, a progress dialog and
// opening a file with the desktop's default program.
#include <wx/progdlg.h>
#include <wx/window.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tarvo/app/save_name.h"
#include "tarvo/header/settings_store.h"
#include "tarvo/reports/prompts.h"

namespace tarvo::app {

class GuiPrompts final : public reports::Prompts {
  public:
    GuiPrompts(wxWindow* owner, header::SettingsStore& store);
    ~GuiPrompts() override;

    std::optional<reports::ReportHeader> AskHeader() override;
    std::optional<std::string> AskSaveFile(const reports::SaveFileRequest& request) override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     reports::MessageIcon icon) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void OpenWithDefaultProgram(const std::string& path) override;
    void Progress(unsigned long long done, unsigned long long total) override;
    void ProgressEnded() override;
    bool ShowsProgress() const { return progress_ != nullptr; }

  private:
    wxWindow* owner_;
    header::SettingsStore& store_;
    int waitDepth_ = 0;
    std::unique_ptr<wxProgressDialog> progress_;
    std::chrono::steady_clock::time_point progressStart_{};
};

// The style of the message box for a message with `icon`: an OK button and
// that icon (none for MessageIcon::None).
long MessageBoxStyle(reports::MessageIcon icon);

// The desktop's save dialog and its overwrite question for a report file.
SaveDialogSteps DesktopSaveSteps(wxWindow* owner);

// The open-file dialog of the main dialog: the chosen path or nullopt.
std::optional<std::string> AskMeasurementFile(wxWindow* owner);

inline constexpr const char* kProgramName = "TarvoReport";

}  // namespace tarvo::app
