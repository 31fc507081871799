#pragma once
// Answers the report command's questions from a script and records what it
// was told, in place of the desktop's dialogs.
#include <optional>
#include <string>
#include <vector>

#include "tarvo/reports/prompts.h"

class ScriptedPrompts : public tarvo::reports::Prompts {
  public:
    std::optional<tarvo::reports::ReportHeader> header;
    std::optional<std::string> savePath;
    bool numberEachSave = false;  // "<savePath>-1", "<savePath>-2" … (one file per run)
    int saves = 0;
    std::vector<std::string> messages;
    std::vector<std::string> opened;

    std::optional<tarvo::reports::ReportHeader> AskHeader() override { return header; }
    std::optional<std::string> AskSaveFile(const tarvo::reports::SaveFileRequest&) override {
        ++saves;
        if (savePath && numberEachSave)
            return *savePath + "-" + std::to_string(saves);
        return savePath;
    }
    void ShowMessage(const std::string& text, const std::string&,
                     tarvo::reports::MessageIcon) override {
        messages.push_back(text);
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void OpenWithDefaultProgram(const std::string& path) override { opened.push_back(path); }
};
