// Run sheets built apart, in any order, and moved into the report's workbook
// in file order give the workbook written run after run in place, byte for
// byte; a run too long for its sheet is refused the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "report_harness.h"
#include "tarvo/checks/limit_marks.h"
#include "tarvo/reports/record_book/run_sheet_apart.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::reports::record_book {
namespace {

using test::ExampleHeader;
using test::FixturePath;

struct CutRun {
    intake::RunLines lines;
    int number;
    bool last;
};

std::vector<CutRun> RunsOf(const std::filesystem::path& path) {
    std::vector<CutRun> runs;
    intake::CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&](intake::RunLines& lines, int number, bool last) {
        runs.push_back({lines, number, last});
    };
    intake::CutRuns(path, callbacks);
    return runs;
}

// Only run 2 has a station over its limits: its red font is a format the
// other runs never make, between formats they share.
checks::LimitMarks MarksInTheSecondRun() {
    checks::FileCheck check;
    checks::CheckItem item;
    item.quantity = checks::Quantity::DistB1;
    item.runNumber = 2;
    item.stationNumber = 1;
    item.over = true;
    check.items = {item};
    return checks::LimitMarks(check);
}

struct Report {
    sheet::SpreadsheetContext context;
    int sheetNumber = 1;
    Report() {
        sheet::StartApplication(context.application);
        context.workbooks = context.application.GetWorkbooks();
        context.workbook = BuildTemplate(context.workbooks);
        context.worksheets = context.workbook.GetWorksheets();
        context.worksheet = context.worksheets.GetSheet(std::string("sheet1"));
    }
    std::vector<std::uint8_t> Bytes() {
        return sheet::xls::EncodeWorkbook(context.workbook.Model());
    }
};

TEST(RunSheetApart, BuiltInAnyOrderAndMovedInFileOrderAsWrittenInPlace) {
    const ReportHeader header = ExampleHeader("二等");
    const checks::LimitMarks marks = MarksInTheSecondRun();
    std::vector<CutRun> runs = RunsOf(FixturePath("three_runs.tqr"));
    ASSERT_EQ(runs.size(), 3u);

    Report inPlace;
    RecordBookTarget inPlaceTarget{inPlace.context, inPlace.sheetNumber, header, &marks};
    for (CutRun run : runs) {
        WriteRecordBookRun(inPlaceTarget, run.lines, run.number, run.last);
    }

    Report moved;
    const RunSheetTemplate source(moved.context.workbook.Model());
    ASSERT_TRUE(source.BuildsApart());
    std::vector<RunSheetApart> built(runs.size());
    for (std::size_t i = runs.size(); i-- > 0;) {
        const RunSheetPlace place =
            i == 0 ? RunSheetPlace::TemplateSheet : RunSheetPlace::AddedSheet;
        built[i] = BuildRunSheetApart(source, place, header, &marks,
                                      intake::PackedLines(runs[i].lines), runs[i].number);
    }
    RecordBookTarget movedTarget{moved.context, moved.sheetNumber, header, &marks};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        AdoptRunSheet(movedTarget, source, built[i], runs[i].number, runs[i].last);
    }

    EXPECT_EQ(moved.sheetNumber, inPlace.sheetNumber);
    EXPECT_EQ(moved.context.worksheet.Name(), inPlace.context.worksheet.Name());
    EXPECT_EQ(moved.context.workbook.Model().addedSheetCounter,
              inPlace.context.workbook.Model().addedSheetCounter);
    EXPECT_EQ(moved.context.workbook.Model().formats.Size(),
              inPlace.context.workbook.Model().formats.Size());
    EXPECT_TRUE(moved.Bytes() == inPlace.Bytes()) << "the workbooks differ";
}

TEST(RunSheetApart, ARunTooLongIsRefusedWithTheSameMessage) {
    const ReportHeader header = ExampleHeader("三等");
    intake::RunLines tooLong(static_cast<std::size_t>(21841) * 5 + 1, std::string());
    std::string inPlaceMessage;
    Report inPlace;
    RecordBookTarget target{inPlace.context, inPlace.sheetNumber, header};
    try {
        intake::RunLines lines = tooLong;
        WriteRecordBookRun(target, lines, 2, false);
    } catch (const RunTooLong& error) {
        inPlaceMessage = error.what();
    }
    Report moved;
    const RunSheetTemplate source(moved.context.workbook.Model());
    for (const RunSheetPlace place : {RunSheetPlace::TemplateSheet, RunSheetPlace::AddedSheet}) {
        try {
            BuildRunSheetApart(source, place, header, nullptr, intake::PackedLines(tooLong), 2);
            ADD_FAILURE() << "a run longer than a sheet was built";
        } catch (const RunTooLong& error) {
            EXPECT_EQ(error.what(), inPlaceMessage);
        }
    }
    EXPECT_FALSE(inPlaceMessage.empty());
}

}  // namespace
}  // namespace tarvo::reports::record_book
