#include "tarvo/app/gui_prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "tarvo/header/stdation_info.h"

namespace tarvo::app {
namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

long IconStyle(reports::MessageIcon icon) {
    switch (icon) {
        case reports::MessageIcon::Information:
            return wxICON_INFORMATION;
        case reports::MessageIcon::Warning:
            return wxICON_WARNING;
        case reports::MessageIcon::Error:
            return wxICON_ERROR;
        case reports::MessageIcon::Question:
            return wxICON_QUESTION;
        case reports::MessageIcon::None:
            break;
    }
    return wxICON_NONE;
}

// Every report is an .xls workbook, whichever layout asks.
constexpr const char* kReportFileFilter = "Excel报表文件(*.xls)|*.xls";

// Files shorter than this never get a progress dialog: they are done in a blink.
constexpr unsigned long long kProgressThresholdBytes = 4ull << 20;

}  // namespace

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

std::optional<std::string> GuiPrompts::AskSaveFile(const reports::SaveFileRequest& /*request*/) {
    wxFileDialog dialog(owner_, wxString(), wxString(), wxString(), Wx(kReportFileFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return std::string(dialog.GetPath().utf8_str());
}

void GuiPrompts::ShowMessage(const std::string& text, const std::string& caption,
                             reports::MessageIcon icon) {
    wxMessageBox(Wx(text), Wx(caption.empty() ? std::string(kProgramName) : caption),
                 wxOK | IconStyle(icon), owner_);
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
        progress_.reset();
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
        progress_.reset();
        progressStart_ = {};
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
