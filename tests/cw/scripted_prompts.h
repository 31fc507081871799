#pragma once
// A person who answers the save dialogs from a script and whose every
// message, dialog and wait cursor is recorded in order.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tarvo/reports/prompts.h"

namespace tarvo::reports::cw::testing {

class ScriptedPrompts : public Prompts {
  public:
    struct Message {
        std::string text, caption;
        MessageIcon icon;
    };

    std::deque<std::optional<std::string>> saveAnswers;  // nullopt: cancelled
    std::vector<std::string> events;                     // in the order they came
    std::vector<Message> messages;
    std::vector<SaveFileRequest> saveRequests;
    int cursorDepth = 0;

    std::optional<ReportHeader> AskHeader() override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const SaveFileRequest& request) override {
        saveRequests.push_back(request);
        events.push_back("save " + std::to_string(request.runNumber));
        if (saveAnswers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override {
        messages.push_back({text, caption, icon});
        events.push_back("message " + text);
    }
    void BeginWaitCursor() override {
        ++cursorDepth;
        events.push_back("cursor on");
    }
    void EndWaitCursor() override {
        --cursorDepth;
        events.push_back("cursor off");
    }
    void OpenWithDefaultProgram(const std::string& path) override {
        events.push_back("open " + path);
    }
};

}  // namespace tarvo::reports::cw::testing
