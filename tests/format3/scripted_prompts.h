#pragma once
// A Prompts double for the writer tests: answers save dialogs from a script
// and records what the writer asked and said.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tarvo/reports/prompts.h"

namespace tarvo::format3_test {

class ScriptedPrompts : public reports::Prompts {
  public:
    std::optional<reports::ReportHeader> AskHeader() override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const reports::SaveFileRequest& request) override {
        requests.push_back(request);
        if (saveAnswers.empty()) {
            return std::nullopt;
        }
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text, const std::string&, reports::MessageIcon) override {
        messages.push_back(text);
    }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    void OpenWithDefaultProgram(const std::string&) override {}

    std::deque<std::optional<std::string>> saveAnswers;
    std::vector<reports::SaveFileRequest> requests;
    std::vector<std::string> messages;
    int waitDepth = 0;
};

}  // namespace tarvo::format3_test
