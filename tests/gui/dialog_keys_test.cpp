// Keys in the two dialogs, sent through the X server to the focused control
// as a person types them: Enter presses the default button wherever the
// focus is (a drop-down list included), Escape ends the main dialog as its
// close box does.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tarvo/app/main_dialog.h"
#include "tarvo/header/header_fields.h"
#include "tarvo/header/stdation_info.h"
#include "tarvo/testing/scripted_prompts.h"
#include "temp_settings.h"

namespace {

using tarvo::test_support::ScriptedPrompts;

// Runs the event loop until `done` holds or five seconds have passed.
bool ProcessEventsUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
        // Not SafeYield: it disables every window, and keys typed then are lost.
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
}

// The focus is on `control` or on a part of it (a date picker's edit box).
bool FocusIsIn(wxWindow* control) {
    for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
        if (w == control)
            return true;
    }
    return false;
}

// Shows the dialog and gives `control` the keyboard focus.
void ShowFocused(wxDialog& dialog, wxWindow* control) {
    dialog.Show();
    dialog.Raise();
    ProcessEventsUntil([&] { return dialog.IsShownOnScreen(); });
    // Without a window manager the pointer decides which window gets keys.
    wxUIActionSimulator pointer;
    pointer.MouseMove(dialog.GetScreenPosition() + wxPoint(5, 5));
    control->SetFocus();
    ProcessEventsUntil([&] { return FocusIsIn(control); });
}

void TypeKey(int key) {
    wxUIActionSimulator keys;
    keys.Char(key);
}

// Shows the dialog modally, as the program does, and types `key` once
// `control` has the focus. A dialog still up after five seconds is ended
// with wxID_ABORT.
int ShowModalAndType(wxDialog& dialog, wxWindow* control, int key) {
    const auto start = std::chrono::steady_clock::now();
    bool typed = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > std::chrono::seconds(5)) {
            dialog.EndModal(wxID_ABORT);
            return;
        }
        if (typed || !dialog.IsShownOnScreen() || waited < std::chrono::milliseconds(200))
            return;
        wxUIActionSimulator pointer;
        pointer.MouseMove(dialog.GetScreenPosition() + wxPoint(5, 5));
        if (!FocusIsIn(control)) {
            control->SetFocus();
            return;
        }
        typed = true;
        TypeKey(key);
    });
    poll.Start(20);
    const int result = dialog.ShowModal();
    poll.Stop();
    return result;
}

}  // namespace

// The tests below show the main dialog modeless and type while yielding.
// wxMSW turns Enter and Escape into button presses only inside a dialog's
// modal loop (which is how the program shows it, and how the header dialog's
// test below types), so on Windows they would test nothing of the program's.
#ifdef __WXMSW__
#define TARVO_MODELESS_KEYS_ONLY_WITH_GTK() \
    GTEST_SKIP() << "keys typed into a modeless dialog: not how wxMSW runs the dialog"
#else
#define TARVO_MODELESS_KEYS_ONLY_WITH_GTK() (void)0
#endif

TEST(DialogKeys, EnterOnAnyMainDialogControlRunsTheReportCommand) {
    TARVO_MODELESS_KEYS_ONLY_WITH_GTK();
    TempSettings settings;
    auto store = settings.Open();
    ScriptedPrompts prompts;  // the header dialog is cancelled: the command says so
    tarvo::app::CTarvoReportDlg dialog(nullptr, *store, &prompts);
    const std::vector<wxWindow*> controls = {dialog.LayoutBox(), dialog.OpenLastBox(),
                                             dialog.PathBox()};
    for (wxWindow* control : controls) {
        SCOPED_TRACE(wxString(control->GetClassInfo()->GetClassName()).utf8_str().data());
        prompts.messages.clear();
        ShowFocused(dialog, control);
        ASSERT_TRUE(FocusIsIn(control));
        const bool ticked = dialog.OpenLastBox()->GetValue();
        TypeKey(WXK_RETURN);
        EXPECT_TRUE(ProcessEventsUntil([&] { return !prompts.messages.empty(); }))
            << "Enter did not press the default button";
        EXPECT_EQ(dialog.OpenLastBox()->GetValue(), ticked);
        EXPECT_EQ(dialog.LayoutBox()->GetSelection(), 0);
    }
}

TEST(DialogKeys, EnterOnAnotherButtonPressesThatButton) {
    TARVO_MODELESS_KEYS_ONLY_WITH_GTK();
    TempSettings settings;
    auto store = settings.Open();
    ScriptedPrompts prompts;
    int asked = 0;
    tarvo::app::CTarvoReportDlg dialog(nullptr, *store, &prompts, [&] {
        ++asked;
        return std::optional<std::string>();
    });
    ShowFocused(dialog, dialog.FindWindow(tarvo::app::kOpenFileId));
    TypeKey(WXK_RETURN);
    EXPECT_TRUE(ProcessEventsUntil([&] { return asked == 1; }));
    EXPECT_TRUE(prompts.messages.empty());  // the report command did not run
}

TEST(DialogKeys, EscapeEndsTheMainDialogAndItsSettingsAreStored) {
    TempSettings settings;
    {
        auto store = settings.Open();
        ScriptedPrompts prompts;
        tarvo::app::CTarvoReportDlg dialog(nullptr, *store, &prompts);
        dialog.LayoutBox()->SetSelection(2);
        dialog.OpenLastBox()->SetValue(false);
        EXPECT_EQ(ShowModalAndType(dialog, dialog.LayoutBox(), WXK_ESCAPE), wxID_CANCEL)
            << "Escape did not end the dialog";
        EXPECT_TRUE(prompts.messages.empty());
    }
    auto store = settings.Open();
    EXPECT_EQ(store->ReadInt("Format", "Type", 99), 2);
    EXPECT_EQ(store->ReadInt("Open", "LastFile", 99), 0);
}

TEST(DialogKeys, EnterInTheHeaderDialogPressesOkWhereverTheFocusIs) {
    TempSettings settings;
    auto store = settings.Open();
    std::vector<std::string> messages;
    auto message = [&](const std::string& m) { messages.push_back(m); };
    // The grade list first: the dialog's first focus.
    for (int id : {tarvo::header::kGradeId, tarvo::header::kWeatherId, tarvo::header::kImagingId,
                   tarvo::header::kEditFields[0].controlId, tarvo::header::kDateId}) {
        SCOPED_TRACE(id);
        tarvo::header::StdationInfo dialog(nullptr, *store, message);
        wxWindow* control = dialog.FindWindow(id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ShowModalAndType(dialog, control, WXK_RETURN), wxID_OK);
        EXPECT_EQ(dialog.Values().grade, "一等");
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings.Open()->ReadInt("Info", "Graduate", 99), 0);
}

TEST(DialogKeys, EnterInTheDatePickersOpenCalendarStaysWithTheCalendar) {
#ifdef __WXMSW__
    // Windows' date picker is the system's control, whose calendar is a
    // window of its own that wxWidgets does not see: the steps below are
    // those of the GTK build's calendar.
    GTEST_SKIP() << "the calendar of the GTK build's date picker";
#endif
    TempSettings settings;
    auto store = settings.Open();
    tarvo::header::StdationInfo dialog(nullptr, *store, [](const std::string&) {});
    wxWindow* picker = dialog.FindWindow(tarvo::header::kDateId);
    ASSERT_NE(picker, nullptr);
    // Focus the picker, open its calendar (Alt+Down), press Enter there and
    // look a moment later: the dialog must still be up.
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    int stage = 0;
    bool calendarHadFocus = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start > std::chrono::seconds(8)) {
            dialog.EndModal(wxID_ABORT);
            return;
        }
        if (!dialog.IsShownOnScreen() || now - last < std::chrono::milliseconds(400))
            return;
        last = now;
        wxUIActionSimulator keys;
        switch (stage) {
            case 0:
                if (!FocusIsIn(picker)) {
                    picker->SetFocus();
                    return;
                }
                keys.Char(WXK_DOWN, wxMOD_ALT);
                break;
            case 1: {
                wxWindow* focus = wxWindow::FindFocus();
                calendarHadFocus = focus != nullptr && wxGetTopLevelParent(focus) != &dialog;
                keys.Char(WXK_RETURN);
                break;
            }
            default:
                dialog.EndModal(wxID_CANCEL);  // still up: ended here
                return;
        }
        ++stage;
    });
    poll.Start(20);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << "Enter in the calendar ended the dialog";
    poll.Stop();
    EXPECT_TRUE(calendarHadFocus);
}
