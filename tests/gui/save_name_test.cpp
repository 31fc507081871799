// The save dialog's name with ".xls" appended never replaces an existing
// report unasked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tarvo/app/save_name.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/testing/files.h"
#include "temp_settings.h"

namespace {

// Names with Chinese characters become paths through the UTF-8 helpers
// (Windows would read a narrow text in the ANSI code page).
using tarvo::platform::PathFromUtf8;
using tarvo::platform::Utf8FromPath;

using tarvo::app::AskSaveName;
using tarvo::app::SaveDialogSteps;

// A dialog that gives the scripted names in turn, and a question that gives
// the scripted answers, both recording what they were asked.
struct Script {
    Script(std::vector<std::optional<std::string>> names_, std::vector<bool> answers_)
        : names(std::move(names_)), answers(std::move(answers_)) {}

    std::vector<std::optional<std::string>> names;
    std::vector<bool> answers;
    int dialogs = 0;
    std::vector<std::string> questions;

    SaveDialogSteps Steps() {
        return {[this] { return names.at(static_cast<std::size_t>(dialogs++)); },
                [this](const std::string& path) {
                    questions.push_back(path);
                    return answers.at(questions.size() - 1);
                }};
    }
};

TEST(SaveName, TheNameWithXlsAppendedIsAskedAboutWhenItExists) {
    TempSettings folder;
    const std::string typed = Utf8FromPath(folder.Dir() / PathFromUtf8("记录 手簿"));
    const std::string existing = typed + ".xls";
    tarvo::test_support::WriteAll(PathFromUtf8(existing), "an earlier report");
    const std::string other = Utf8FromPath(folder.Dir() / PathFromUtf8("新报表"));

    // No: back to the dialog, where another name is chosen.
    Script no{{typed, other}, {false}};
    EXPECT_EQ(AskSaveName(no.Steps()), other);
    EXPECT_EQ(no.dialogs, 2);
    EXPECT_EQ(no.questions, std::vector<std::string>{existing});

    // Yes: the name stands.
    Script yes{{typed}, {true}};
    EXPECT_EQ(AskSaveName(yes.Steps()), typed);
    EXPECT_EQ(yes.questions, std::vector<std::string>{existing});

    // No, then Cancel in the dialog: a cancelled dialog, as before.
    Script cancel{{typed, std::nullopt}, {false}};
    EXPECT_EQ(AskSaveName(cancel.Steps()), std::nullopt);
    EXPECT_EQ(cancel.dialogs, 2);
}

TEST(SaveName, NoQuestionWhenNothingWouldBeReplacedOrTheDialogAlreadyAsked) {
    TempSettings folder;
    const std::string fresh = Utf8FromPath(folder.Dir() / PathFromUtf8("报表"));
    const std::string withXls = Utf8FromPath(folder.Dir() / PathFromUtf8("旧.XLS"));
    tarvo::test_support::WriteAll(PathFromUtf8(withXls), "the dialog asked about this name itself");
    for (const std::string& name : {fresh, withXls}) {
        Script script{{name}, {}};
        EXPECT_EQ(AskSaveName(script.Steps()), name);
        EXPECT_TRUE(script.questions.empty()) << name;
    }
    Script cancelled{{std::nullopt}, {}};
    EXPECT_EQ(AskSaveName(cancelled.Steps()), std::nullopt);
}

TEST(SaveName, TheQuestionNamesTheFile) {
    EXPECT_EQ(tarvo::app::ReplaceQuestion("/data/记录 手簿.xls"),
              "“记录 手簿.xls”已存在。\n要替换它吗？");
}

}  // namespace
