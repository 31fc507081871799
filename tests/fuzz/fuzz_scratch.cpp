#include "fuzz_scratch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/files.h"

namespace tarvo::testing {

namespace fs = std::filesystem;

void Finding(std::string_view what) {
    std::fprintf(stderr, "\n*** fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

FuzzScratch::FuzzScratch() {
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    root = base / ("tarvo-fuzz-" + std::to_string(::getpid()));
    reports = root / "reports";
    templates = root / "templates";
    fs::remove_all(root, error);
    fs::create_directories(reports);
    fs::create_directories(templates);
    builtTemplates = reports::FindTemplateDir(reports::kRecordBookTemplate);
}

FuzzScratch::~FuzzScratch() {
    std::error_code error;
    fs::remove_all(root, error);
}

const FuzzScratch& FuzzScratch::Get() {
    static const FuzzScratch scratch;
    return scratch;
}

void CheckSavedReport(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = test_support::ReadBytes(path);
    try {
        const sheet::WorkbookModel book = sheet::xls::DecodeWorkbook(bytes, path.string());
        if (book.sheets.empty()) {
            Finding("a saved report without sheets");
        }
    } catch (const sheet::SheetError& error) {
        Finding(std::string("a saved report does not read back: ") + error.what());
    }
    fs::remove(path);
}

reports::ReportHeader FuzzHeader() {
    reports::ReportHeader header;
    header.grade = "三等";
    header.observer = "张三";
    header.recorder = "李四";
    header.weather = "晴";
    header.imaging = "清晰";
    header.instrumentNumber = "=1+1";  // a formula's text stays text
    header.temperature = "25";
    header.staffOne = "A1";
    header.staffTwo = "A2";
    header.checker = "王五";
    header.date = "2024年5月1日";
    header.sectionNumber = "1";
    header.instrumentModel = "DL-07";
    header.sectionDirection = "往测";
    return header;
}

void AnswerEveryDialog(test_support::ScriptedPrompts& prompts, const fs::path& folder) {
    prompts.standingHeader = FuzzHeader();
    prompts.standingSave = [&prompts, folder](const reports::SaveFileRequest& request) {
        // The request is already counted among the prompts' save requests.
        return std::optional<std::string>(platform::Utf8FromPath(
            folder / ("report-" + std::to_string(prompts.saveRequests.size()) + "-" +
                      std::to_string(request.runNumber) + ".xls")));
    };
    prompts.onMessage = [](const test_support::ShownMessage& message) {
        const std::string& text = message.text;
        const bool chinese = std::any_of(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (!chinese) {
            Finding("a message without Chinese text: " + text);
        }
    };
    prompts.onOpen = [](const std::string&) { Finding("asked to open a file"); };
}

}  // namespace tarvo::testing
