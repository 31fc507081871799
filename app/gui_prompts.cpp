#include "tarvo/app/gui_prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <memory>

#include "tarvo/app/save_name.h"
#include "tarvo/header/stdation_info.h"

namespace tarvo::app {
namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

// Every report is an .xls workbook, whichever layout asks.
constexpr const char* kReportFileFilter = "Excel报表文件(*.xls)|*.xls";

// Files shorter than this never get a progress dialog: they are done in a blink.
constexpr unsigned long long kProgressThresholdBytes = 4ull << 20;

}  // namespace

long MessageBoxStyle(reports::MessageIcon icon) {
    // Always an icon flag of its own: without one the framework would add the
    // information icon, also to the messages that ask for none.
    long iconStyle = wxICON_NONE;
    switch (icon) {
        case reports::MessageIcon::Information:
            iconStyle = wxICON_INFORMATION;
            break;
        case reports::MessageIcon::Warning:
            iconStyle = wxICON_WARNING;
            break;
        case reports::MessageIcon::Error:
            iconStyle = wxICON_ERROR;
            break;
        case reports::MessageIcon::Question:
            iconStyle = wxICON_QUESTION;
            break;
        case reports::MessageIcon::None:
            break;
    }
    return wxOK | wxCENTRE | iconStyle;
}

GuiPrompts::GuiPrompts(wxWindow* owner, header::SettingsStore& store)
    : owner_(owner), store_(store) {}

GuiPrompts::~GuiPrompts() {
    while (waitDepth_ > 0)
        EndWaitCursor();
}

std::optional<reports::ReportHeader> GuiPrompts::AskHeader() {
    header::StdationInfo dialog(owner_, store_, [this](const std::string& text) {
        ShowMessage(text, kProgramName, reports::MessageIcon::None);
    });
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.Values();
}

SaveDialogSteps DesktopSaveSteps(wxWindow* owner) {
    SaveDialogSteps steps;
    // The name as last typed, shown again when the dialog comes back after a No.
    auto typed = std::make_shared<std::string>();
    steps.askName = [owner, typed]() -> std::optional<std::string> {
        wxFileDialog dialog(owner, wxString(), wxString(), wxString(), Wx(kReportFileFilter),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (!typed->empty())
            dialog.SetPath(Wx(*typed));
        if (dialog.ShowModal() != wxID_OK) {
            return std::nullopt;
        }
        *typed = std::string(dialog.GetPath().utf8_str());
        return *typed;
    };
    steps.replaceExisting = [owner](const std::string& path) {
        wxMessageDialog question(owner, Wx(ReplaceQuestion(path)), Wx(kProgramName),
                                 wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        return question.ShowModal() == wxID_YES;
    };
    return steps;
}

std::optional<std::string> GuiPrompts::AskSaveFile(const reports::SaveFileRequest& /*request*/) {
    return AskSaveName(DesktopSaveSteps(owner_));
}

void GuiPrompts::ShowMessage(const std::string& text, const std::string& caption,
                             reports::MessageIcon icon) {
    // The platform's own message box: on Windows it draws the icon asked for;
    // GTK's message dialogs draw none by design.
    wxMessageDialog box(owner_, Wx(text), Wx(caption.empty() ? std::string(kProgramName) : caption),
                        MessageBoxStyle(icon));
    box.ShowModal();
}

void GuiPrompts::BeginWaitCursor() {
    ++waitDepth_;
    wxBeginBusyCursor();
}

void GuiPrompts::EndWaitCursor() {
    if (waitDepth_ == 0)
        return;
    --waitDepth_;
    wxEndBusyCursor();
    if (waitDepth_ == 0)
        ProgressEnded();
}

void GuiPrompts::ProgressEnded() {
    // Also the start time: the next command's reading starts its own count.
    progress_.reset();
    progressStart_ = {};
}

void GuiPrompts::OpenWithDefaultProgram(const std::string& path) {
    // The desktop's own launcher gets the file name as one argument: no shell
    // command line is built, so any file name is safe.
    wxLaunchDefaultApplication(Wx(path));
}

void GuiPrompts::Progress(unsigned long long done, unsigned long long total) {
    if (total < kProgressThresholdBytes)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!progress_) {
        if (progressStart_ == std::chrono::steady_clock::time_point{})
            progressStart_ = now;
        if (now - progressStart_ < std::chrono::milliseconds(500))
            return;
        progress_ = std::make_unique<wxProgressDialog>(
            Wx(kProgramName), Wx("正在读取测量数据文件……"), 1000, owner_,
            wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    }
    progress_->Update(static_cast<int>(done * 1000 / total));
    if (done >= total) {
        ProgressEnded();
    }
}

std::optional<std::string> AskMeasurementFile(wxWindow* owner) {
    wxFileDialog dialog(owner, wxString(), wxString(), wxString(), Wx("TQR数据文件(*.tqr)|*.tqr"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return std::string(dialog.GetPath().utf8_str());
}

}  // namespace tarvo::app
