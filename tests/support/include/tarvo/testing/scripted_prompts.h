#pragma once
// A person who answers the report's dialogs from a script and whose every
// question, message, opened file and wait cursor is recorded. The tests
// script each answer; the benchmarks and the fuzz runs give standing answers
// that every dialog gets alike.
#include <algorithm>
#include <deque>
#include <functional>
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
    // Answers, used in order; when they run out, the standing answer is
    // given, and without one the dialog is cancelled.
    std::deque<std::optional<reports::ReportHeader>> headerAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::optional<reports::ReportHeader> standingHeader;
    std::function<std::optional<std::string>(const reports::SaveFileRequest&)> standingSave;
    // Told of each message and each file opened, after it is recorded (a
    // fuzz run stops at one it must never see).
    std::function<void(const ShownMessage&)> onMessage;
    std::function<void(const std::string&)> onOpen;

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
        if (headerAnswers.empty()) {
            return standingHeader;
        }
        return Next(headerAnswers);
    }
    std::optional<std::string> AskSaveFile(const reports::SaveFileRequest& request) override {
        saveRequests.push_back(request);
        events.push_back("save " + std::to_string(request.runNumber));
        if (saveAnswers.empty() && standingSave) {
            return standingSave(request);
        }
        return Next(saveAnswers);
    }
    void ShowMessage(const std::string& text, const std::string& caption,
                     reports::MessageIcon icon) override {
        messages.push_back({text, caption, icon});
        events.push_back("message " + text);
        if (onMessage) {
            onMessage(messages.back());
        }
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
        if (onOpen) {
            onOpen(path);
        }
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
    // How many of the messages shown were errors.
    int ErrorsShown() const {
        return static_cast<int>(std::count_if(
            messages.begin(), messages.end(),
            [](const ShownMessage& m) { return m.icon == reports::MessageIcon::Error; }));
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
