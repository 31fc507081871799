// A layout with a workbook per run: runs built ahead on worker threads are
// taken in file order with the prompts, failures and files that building
// each in place gives.
#include "tarvo/reports/per_run_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tarvo/platform/job_pool.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/testing/scripted_prompts.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::reports {
namespace {

namespace fs = std::filesystem;
using test_support::ScriptedPrompts;

// A run's first line says how its build goes: the name of the stage where it
// throws ("Opening"), "long" (too long for a sheet), "long with template"
// (too long once the template's rows count), "no engine"; any other run is
// built whole into a one-sheet workbook holding its number.
void ScriptedBuild(const RunBuildInputs& /*inputs*/, const intake::PackedLines& lines,
                   int runNumber, BuiltRun& built) {
    const std::string script = lines.empty() ? "" : std::string(lines[0]);
    auto throwAt = [&](const char* stage) {
        if (script == stage) {
            throw sheet::SheetError("第" + std::to_string(runNumber) + "条线路在" + stage + "出错");
        }
    };
    built.demand = {1, "个点", "表", script == "long" ? sheet::kMaxRows + 1 : 10};
    throwAt("Counting");
    if (!Fits(built.demand)) {
        return;
    }
    built.reached = BuildStage::Opening;
    if (script == "no engine") {
        built.started = false;
        return;
    }
    throwAt("Opening");
    built.notCarriedOver = {"批注"};
    built.reached = BuildStage::Checking;
    throwAt("Checking");
    built.demandWithTemplate = {1, "个点", "表",
                                script == "long with template" ? sheet::kMaxRows + 1 : 20};
    if (!Fits(built.demandWithTemplate)) {
        return;
    }
    built.reached = BuildStage::Filling;
    sheet::WorkbookModel book;
    book.sheets.push_back(std::make_unique<sheet::WorksheetModel>());
    book.sheets.back()->name = "Sheet1";
    book.sheets.back()->CellAt(1, 1).SetNumber(runNumber);
    throwAt("Filling");
    built.workbook = sheet::xls::EncodeWorkbookForSave(book);
    built.reached = BuildStage::Done;
}

std::string NextRun(int runNumber) {
    return "第" + std::to_string(runNumber) + "条";
}

constexpr PerRunSteps kSteps{"模板.xls", ScriptedBuild, NextRun,
                             "无文件",   "提示",        MessageIcon::Information};

struct Taken {
    std::vector<std::string> events;  // of the prompts, see ScriptedPrompts
    std::vector<RunEnd> ends;         // of the runs taken without an error
    std::string error;                // what ended the runs, if anything
    std::vector<std::string> files;   // in the folder afterwards
};

// Runs 1 to 3, run 2 scripted, all started before the first is taken (on
// `workers` threads; 0: built in place when taken); the dialog of a run gets
// "r<run>.xls" unless it is the one cancelled.
Taken TakeThreeRuns(const std::string& secondRun, unsigned workers, int cancelled = 0) {
    test_support::TempFolder folder("tarvo-per-run");
    ScriptedPrompts prompts;
    prompts.standingSave = [&](const SaveFileRequest& request) -> std::optional<std::string> {
        if (request.runNumber == cancelled) {
            return std::nullopt;
        }
        return folder.At("r" + std::to_string(request.runNumber));
    };
    Taken taken;
    {
        const ReportHeader header;
        std::optional<platform::JobPool> pool;
        if (workers > 0) {
            pool.emplace(workers);
        }
        PerRunLayout layout(
            kSteps, WriterEnvironment{
                        header, prompts, folder.Path(), {}, nullptr, pool ? &*pool : nullptr});
        std::vector<std::unique_ptr<StartedRun>> runs;
        for (int run = 1; run <= 3; ++run) {
            runs.push_back(layout.StartRun(
                intake::PackedLines(intake::RunLines{run == 2 ? secondRun : "ok", "线"}), run,
                run == 3));
        }
        try {
            for (auto& run : runs) {
                taken.ends.push_back(layout.TakeRun(*run));
            }
        } catch (const sheet::SheetError& error) {
            taken.error = error.what();
        }
        // As in the command: the runs go first, then the pool (waiting for
        // the builds still running), then the layout.
        runs.clear();
        pool.reset();
    }
    taken.events = prompts.events;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        taken.files.push_back(platform::Utf8FromPath(entry.path().filename()));
    }
    std::sort(taken.files.begin(), taken.files.end());
    return taken;
}

TEST(PerRunLayout, EachRunsPromptsComeInFileOrderWhereverItWasBuilt) {
    const std::vector<std::string> first = {"save 1", "cursor on",
                                            "message 模板“模板.xls”中有以下内容未能带入报表：批注",
                                            "cursor off"};
    const std::vector<std::string> third = {"message 第3条", "save 3", "cursor on",
                                            "message 模板“模板.xls”中有以下内容未能带入报表：批注",
                                            "cursor off"};
    const std::string warning = "message 模板“模板.xls”中有以下内容未能带入报表：批注";
    const std::string refusal =
        "message 第[ 2 ]条线路有 1 个点，表需要 65537 行，超出工作表最多 65536 "
        "行的限制，此线路的报表未生成。";
    struct Case {
        const char* secondRun;
        std::vector<std::string> secondEvents;  // after "message 第2条"
        bool thrown;                            // the build's error ends the runs at run 2
        RunEnd secondEnd = RunEnd::Written;
    };
    const Case cases[] = {
        {"ok", {"save 2", "cursor on", warning, "cursor off"}, false},
        {"Counting", {}, true},
        {"Opening", {"save 2", "cursor on", "cursor off"}, true},
        {"Checking", {"save 2", "cursor on", warning, "cursor off"}, true},
        {"Filling", {"save 2", "cursor on", warning, "cursor off"}, true},
        {"long", {refusal}, false, RunEnd::NotWritten},
        {"long with template",
         {"save 2", "cursor on", warning, refusal, "cursor off"},
         false,
         RunEnd::NotWritten},
        {"no engine",
         {"save 2", "cursor on", "message 创建Excel服务失败!", "cursor off"},
         false,
         RunEnd::NotWritten},
    };
    for (const Case& c : cases) {
        std::vector<std::string> events = first;
        events.push_back("message 第2条");
        events.insert(events.end(), c.secondEvents.begin(), c.secondEvents.end());
        std::vector<std::string> files = {"r1.xls"};
        if (!c.thrown) {
            events.insert(events.end(), third.begin(), third.end());
            if (c.secondEnd == RunEnd::Written) {
                files.push_back("r2.xls");
            }
            files.push_back("r3.xls");
        }
        for (const unsigned workers : {0u, 1u, 4u}) {
            SCOPED_TRACE(std::string(c.secondRun) + ", workers " + std::to_string(workers));
            const Taken taken = TakeThreeRuns(c.secondRun, workers);
            EXPECT_EQ(taken.events, events);
            EXPECT_EQ(taken.files, files) << "nothing of a failed run or of those after it";
            if (c.thrown) {
                EXPECT_EQ(taken.error, "第2条线路在" + std::string(c.secondRun) + "出错");
                EXPECT_EQ(taken.ends, std::vector<RunEnd>{RunEnd::Written});
            } else {
                EXPECT_EQ(taken.error, "");
                EXPECT_EQ(taken.ends,
                          (std::vector<RunEnd>{RunEnd::Written, c.secondEnd, RunEnd::Written}));
            }
        }
    }
}

// A run whose dialog gives no file drops what was built for it; the runs
// around it are saved, each its own workbook.
TEST(PerRunLayout, ACancelledDialogDropsItsBuiltRun) {
    for (const unsigned workers : {0u, 4u}) {
        const Taken taken = TakeThreeRuns("ok", workers, 2);
        EXPECT_EQ(taken.ends,
                  (std::vector<RunEnd>{RunEnd::Written, RunEnd::Skipped, RunEnd::Written}));
        EXPECT_EQ(taken.files, (std::vector<std::string>{"r1.xls", "r3.xls"}));
        const std::vector<std::string> second(taken.events.begin() + 4, taken.events.begin() + 7);
        EXPECT_EQ(second, (std::vector<std::string>{"message 第2条", "save 2", "message 无文件"}));
    }
}

}  // namespace
}  // namespace tarvo::reports
