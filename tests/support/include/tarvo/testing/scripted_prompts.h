#pragma once
// A person who answers the report's dialogs from a script and whose every
// question, message, opened file and wait cursor is recorded.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tarvo/reports/prompts.h"

namespace tarvo::test_support {

struct ShownMessage {
    std::string text;
    std::string caption;
    reports::MessageIcon icon;
};

class ScriptedPrompts : public reports::Prompts {
  public:
    // Answers, used in order; when they run out, dialogs are cancelled.
    std::deque<std::optional<reports::ReportHeader>> headerAnswers;
    std::deque<std::optional<std::string>> saveAnswers;

    int headerAsked = 0;
    std::vector<reports::SaveFileRequest> saveRequests;
    std::vector<ShownMessage> messages;
    std::vector<std::string> opened;
    std::vector<std::string> written;
    int cursorDepth = 0;
    int cursorShown = 0;
    int progressEnded = 0;
    // Save dialogs, messages, cursor changes and opened files in the order
    // they came: "save <run>", "message <text>", "cursor on", "cursor off",
    // "open <path>".
    std::vector<std::string> events;

    std::optional<reports::ReportHeader> AskHeader() override {
        ++headerAsked;
        return Next(headerAnswers);
    }
    std::optional<std::string> AskSaveFile(const reports::SaveFileRequest& request) override {
        saveRequests.push_back(request);
        events.push_back("save " + std::to_string(request.runNumber));
        return Next(saveAnswers);
    }
    void ShowMessage(const std::string& text, const std::string& caption,
                     reports::MessageIcon icon) override {
        messages.push_back({text, caption, icon});
        events.push_back("message " + text);
    }
    void BeginWaitCursor() override {
        ++cursorDepth;
        ++cursorShown;
        events.push_back("cursor on");
    }
    void EndWaitCursor() override {
        --cursorDepth;
        events.push_back("cursor off");
    }
    void OpenWithDefaultProgram(const std::string& path) override {
        opened.push_back(path);
        events.push_back("open " + path);
    }
    void ReportWritten(const std::string& path) override { written.push_back(path); }
    void ProgressEnded() override { ++progressEnded; }

    // The texts of the messages shown, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages) {
            texts.push_back(m.text);
        }
        return texts;
    }

  private:
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tarvo::test_support
