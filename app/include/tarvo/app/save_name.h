#pragma once
// The save dialog's answer as the report command uses it: ".xls" is appended
// to a name without it after the dialog has closed, so the dialog's own
// overwrite question only covered the name as typed. When the name with
// ".xls" names an existing file, the same question is asked for that file;
// No goes back to the dialog, as the dialog's own question does.
#include <functional>
#include <optional>
#include <string>

namespace tarvo::app {

struct SaveDialogSteps {
    // Shows the save dialog: the name as typed, nullopt after Cancel.
    std::function<std::optional<std::string>()> askName;
    // Asks whether to replace the existing file at the path: true for Yes.
    std::function<bool(const std::string& path)> replaceExisting;
};

// The chosen name (as typed), or nullopt when the user cancelled.
std::optional<std::string> AskSaveName(const SaveDialogSteps& steps);

// The overwrite question for the file at `path`, in the dialog's words.
std::string ReplaceQuestion(const std::string& path);

}  // namespace tarvo::app
