// The desktop's own save dialog and overwrite question, typed at through the
// X server: a name typed without ".xls" whose ".xls" file exists is asked
// about; No goes back to the dialog, Yes keeps the name.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tarvo/app/gui_prompts.h"
#include "tarvo/testing/files.h"
#include "temp_settings.h"

namespace {

// What is typed into one dialog: key strokes given in turn, a moment apart
// (the file dialog's name box completes what it is given before Enter counts).
using Stroke = std::function<void(wxUIActionSimulator&)>;
using Keys = std::vector<Stroke>;

// Types into each native dialog once it is up: the desktop's steps are
// wrapped so that each dialog, as it is about to show, takes the next keys
// of the script. The keys go out after the dialog has had time to come up and
// take the focus.
class Typist {
  public:
    Typist(std::deque<Keys> fileDialogKeys, std::deque<Keys> questionKeys)
        : fileDialogKeys_(std::move(fileDialogKeys)), questionKeys_(std::move(questionKeys)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        timer_.Start(50);
    }

    tarvo::app::SaveDialogSteps Wrap(tarvo::app::SaveDialogSteps desktop) {
        tarvo::app::SaveDialogSteps steps;
        steps.askName = [this, desktop] {
            ++fileDialogs;
            Arm(fileDialogKeys_);
            const std::optional<std::string> name = desktop.askName();
            pending_.clear();
            return name;
        };
        steps.replaceExisting = [this, desktop](const std::string& path) {
            questions.push_back(path);
            Arm(questionKeys_);
            const bool yes = desktop.replaceExisting(path);
            pending_.clear();
            return yes;
        };
        return steps;
    }

    int fileDialogs = 0;
    std::vector<std::string> questions;
    bool ranOut = false;  // a dialog came up with no keys left for it
    bool stuck = false;   // a dialog stayed up after its keys

  private:
    void Arm(std::deque<Keys>& script) {
        if (script.empty()) {
            ranOut = true;
            pending_ = {[](wxUIActionSimulator& keys) { keys.Char(WXK_ESCAPE); }};
        } else {
            pending_ = std::move(script.front());
            script.pop_front();
        }
        typedStrokes_ = 0;
        replays_ = 0;
        armed_ = std::chrono::steady_clock::now();
    }
    void Tick() {
        const auto waited = std::chrono::steady_clock::now() - armed_;
        if (!pending_.empty() && typedStrokes_ >= pending_.size()) {
            if (waited < std::chrono::seconds(4))
                return;
            // Still up long after its keys: they came before the dialog took
            // the focus (a slow start) and were lost. The keys again (every
            // script types over what is there), then Escape until it goes,
            // so that the test fails instead of hanging.
            if (replays_ < 2) {
                ++replays_;
                typedStrokes_ = 0;
            } else {
                stuck = true;
                wxUIActionSimulator().Char(WXK_ESCAPE);
                armed_ = std::chrono::steady_clock::now();
                return;
            }
        }
        if (pending_.empty() || waited < std::chrono::milliseconds(typedStrokes_ == 0 ? 1000 : 300))
            return;
        wxUIActionSimulator keys;
        pending_[typedStrokes_++](keys);
        armed_ = std::chrono::steady_clock::now();
    }

    std::deque<Keys> fileDialogKeys_, questionKeys_;
    Keys pending_;
    std::size_t typedStrokes_ = 0;
    int replays_ = 0;
    std::chrono::steady_clock::time_point armed_{};
    wxTimer timer_;
};

Stroke Press(int key, int modifiers = wxMOD_NONE) {
    return [key, modifiers](wxUIActionSimulator& keys) { keys.Char(key, modifiers); };
}

// A whole path typed over whatever the name box holds, then Enter.
Keys TypeName(const std::string& name) {
    return {Press('a', wxMOD_CONTROL),
            [name](wxUIActionSimulator& keys) { keys.Text(name.c_str()); }, Press(WXK_RETURN)};
}

}  // namespace

TEST(SaveDialog, ANameWhoseXlsFileExistsIsAskedAboutNoGoesBackYesKeepsIt) {
#ifdef __WXMSW__
    // The keys are typed for GTK's file dialog and question; Windows' common
    // dialogs under Wine take keys only in the foreground, which a window
    // without a window manager never is.
    GTEST_SKIP() << "typed for the GTK dialogs";
#endif
    TempSettings folder;
    tarvo::test_support::WriteAll(folder.Dir() / "report.xls", "an earlier report");
    const std::string typed = (folder.Dir() / "report").string();
    const std::string other = (folder.Dir() / "other").string();
    wxDialog owner(nullptr, wxID_ANY, "owner", wxPoint(440, 362), wxSize(400, 300));
    owner.Show();

    {
        // No (the default button), then Escape in the dialog that comes back.
        Typist typist({TypeName(typed), {Press(WXK_ESCAPE)}}, {{Press(WXK_RETURN)}});
        EXPECT_EQ(AskSaveName(typist.Wrap(tarvo::app::DesktopSaveSteps(&owner))), std::nullopt);
        EXPECT_EQ(typist.fileDialogs, 2);
        EXPECT_EQ(typist.questions, std::vector<std::string>{typed + ".xls"});
        EXPECT_FALSE(typist.ranOut || typist.stuck);
    }
    {
        // No, then another name, which nothing bears yet: no second question.
        Typist typist({TypeName(typed), TypeName(other)}, {{Press(WXK_RETURN)}});
        EXPECT_EQ(AskSaveName(typist.Wrap(tarvo::app::DesktopSaveSteps(&owner))), other);
        EXPECT_EQ(typist.questions.size(), 1u);
        EXPECT_FALSE(typist.ranOut || typist.stuck);
    }
    {
        // Yes: the name stands.
        Typist typist({TypeName(typed)}, {{Press('y', wxMOD_ALT)}});
        EXPECT_EQ(AskSaveName(typist.Wrap(tarvo::app::DesktopSaveSteps(&owner))), typed);
        EXPECT_FALSE(typist.ranOut || typist.stuck);
    }
}
