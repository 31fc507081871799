#include "tarvo/app/main_dialog.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <vector>

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include "tarvo/app/about_dialog.h"
#include "tarvo/app/artwork.h"
#include "tarvo/app/gui_prompts.h"
#include "tarvo/app/limit_warning.h"
#include "tarvo/header/dialog_keys.h"

namespace tarvo::app {
namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

}  // namespace

CTarvoReportDlg::CTarvoReportDlg(wxWindow* parent, header::SettingsStore& store,
                                 reports::Prompts* prompts, FileAsker askFile)
    : store_(store), prompts_(prompts), askFile_(std::move(askFile)) {
    Create(parent, wxID_ANY, Wx(kMainCaption), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxDIALOG_NO_PARENT);
    if (!prompts_) {
        ownPrompts_ = std::make_unique<GuiPrompts>(this, store_);
        prompts_ = ownPrompts_.get();
    }
    if (!askFile_) {
        askFile_ = [this] { return AskMeasurementFile(this); };
    }
    session_ = std::make_unique<command::ReportSession>(*prompts_);
    session_->openLastReport = store_.ReadInt("Open", "LastFile", 1) != 0;

    SetClientSize(ConvertDialogToPixels(wxSize(327, 223)));
    CreateControls();
    DataExchange(false);
    SetIcons(ProgramIcons());

    // The items in the order of the layouts, so an item's index is its ReportFormat.
    const std::vector<reports::ReportFormat> layouts = command::AvailableFormats();
    for (reports::ReportFormat layout : layouts)
        layout_->Append(Wx(command::FormatName(layout)));
    const int stored = store_.ReadInt("Format", "Type", 0);
    layout_->SetSelection(stored >= 0 && stored < static_cast<int>(layouts.size()) ? stored
                                                                                   : wxNOT_FOUND);

#ifdef __WXMSW__
    if (HMENU menu = ::GetSystemMenu(GetHWND(), FALSE)) {
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, kAboutCommand, Wx(kAboutMenuText).wc_str());
    }
#else
    // Without a system menu the About box is reached from F1 and the context menu.
    wxAcceleratorEntry f1(wxACCEL_NORMAL, WXK_F1, kAboutCommand);
    SetAcceleratorTable(wxAcceleratorTable(1, &f1));
    Bind(wxEVT_CONTEXT_MENU, &CTarvoReportDlg::OnContextMenu, this);
#endif
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowAbout(); }, kAboutCommand);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReportCommand(); }, kReportId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpenFile(); }, kOpenFileId);
    // Escape ends the program as the close box does: the dialog closes, and
    // its destruction stores the settings. The dialog has no Cancel button,
    // so the framework's own Escape handling would do nothing.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            Close();
            return;
        }
        event.Skip();
    });
    header::EnterPressesDefaultButton(*this, kReportId);
}

CTarvoReportDlg::~CTarvoReportDlg() {
    DataExchange(true);
    store_.WriteInt("Open", "LastFile", session_->openLastReport ? 1 : 0);
    const int selection = layout_->GetSelection();
    store_.WriteInt("Format", "Type", selection == wxNOT_FOUND ? -1 : selection);
}

void CTarvoReportDlg::CreateControls() {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

    // Child windows belong to the dialog and are freed with it. Static parts
    // first, then the input controls in the tab order 1018, 1000, 1016, 1017, 1005.
    new wxStaticBitmap(this, wxID_STATIC, DrawBanner(size(327, 60)), at(0, 0), size(327, 60));
    new wxStaticBox(this, wxID_STATIC, Wx("打开文件路径"), at(7, 65), size(311, 35));
    new wxStaticBox(this, wxID_STATIC, Wx("生成报表"), at(7, 106), size(311, 48));
    new wxStaticText(this, wxID_STATIC, Wx(kUsageText), at(7, 162), size(311, 55),
                     wxST_NO_AUTORESIZE | wxBORDER_SUNKEN);

    auto* report = new wxButton(this, kReportId, Wx("生成报表(&R)..."), at(245, 117), size(65, 16));
    new wxButton(this, kOpenFileId, Wx("打开文件(&B)..."), at(245, 76), size(65, 16));
    path_ = new wxTextCtrl(this, kPathId, wxString(), at(15, 77), size(227, 14));
    layout_ = new wxChoice(this, kLayoutId, at(15, 119), size(227, 14));
    openLast_ =
        new wxCheckBox(this, kOpenLastId, Wx("打开最后一个生成的报表"), at(15, 138), size(128, 12));
    report->SetDefault();
    SetAffirmativeId(kReportId);
    SetEscapeId(wxID_CANCEL);
}

void CTarvoReportDlg::DataExchange(bool fromControls) {
    if (fromControls) {
        session_->measurementPath = std::string(path_->GetValue().utf8_str());
        session_->openLastReport = openLast_->GetValue();
    } else {
        path_->ChangeValue(Wx(session_->measurementPath));
        openLast_->SetValue(session_->openLastReport);
    }
}

void CTarvoReportDlg::OnReportCommand() {
    DataExchange(true);
    const int selection = layout_->GetSelection();
    const auto format = selection == wxNOT_FOUND ? reports::ReportFormat::None
                                                 : static_cast<reports::ReportFormat>(selection);
    const command::ReportOutcome outcome = session_->RunReportCommand(format);
    // The limits are told of once the reports stand, never instead of them.
    if (outcome.reportsWritten > 0) {
        WarnOfOverLimits(*session_, *prompts_);
    }
}

void CTarvoReportDlg::OnOpenFile() {
    if (std::optional<std::string> chosen = askFile_()) {
        session_->measurementPath = *chosen;
        // All members go back into the controls: the check box returns to
        // the state last read from it.
        DataExchange(false);
    }
}

void CTarvoReportDlg::ShowMeasurementFile(const std::string& path) {
    session_->measurementPath = path;
    path_->ChangeValue(Wx(path));
}

void CTarvoReportDlg::ShowAbout() {
    CAboutDlg about(this);
    about.ShowModal();
}

void CTarvoReportDlg::OnContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(kAboutCommand, Wx(kAboutMenuText));
    PopupMenu(&menu);
}

#ifdef __WXMSW__
WXLRESULT CTarvoReportDlg::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == kAboutCommand) {
        ShowAbout();
        return 0;
    }
    return wxDialog::MSWWindowProc(message, wParam, lParam);
}
#endif

}  // namespace tarvo::app
