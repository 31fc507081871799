#include "tarvo/app/save_name.h"

#include <filesystem>
#include <system_error>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/xls_name.h"

namespace tarvo::app {

std::optional<std::string> AskSaveName(const SaveDialogSteps& steps) {
    for (;;) {
        std::optional<std::string> typed = steps.askName();
        if (!typed) {
            return std::nullopt;
        }
        const std::string produced = reports::WithXlsExtension(*typed);
        std::error_code error;
        const bool taken =
            produced != *typed && std::filesystem::exists(platform::PathFromUtf8(produced), error);
        if (!taken || steps.replaceExisting(produced)) {
            return typed;
        }
    }
}

std::string ReplaceQuestion(const std::string& path) {
    const std::string name = platform::Utf8FromPath(platform::PathFromUtf8(path).filename());
    return "“" + name + "”已存在。\n要替换它吗？";
}

}  // namespace tarvo::app
