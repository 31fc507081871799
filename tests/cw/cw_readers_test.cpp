// A CW workbook as other programs read it: xlrd sees every value and merged
// area the engine holds; LibreOffice converts it without complaint.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>

#include "cw_fixture.h"
#include "cw_test_files.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"
#include "tarvo/reports/cw/cw_station_walk.h"
#include "tarvo/reports/cw/cw_template.h"
#include "tarvo/testing/run_program.h"

namespace tarvo::reports::cw {
namespace {

std::string SourceFile(const std::string& relative) {
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    return std::string(source ? source : ".") + "/" + relative;
}

// What the engine holds, in the dump's own lines.
std::set<std::string> ExpectedFacts(const sheet::WorkbookModel& book) {
    std::set<std::string> facts;
    for (std::size_t index = 0; index < book.sheets.size(); ++index) {
        const sheet::WorksheetModel& sheet = *book.sheets[index];
        const std::string s = std::to_string(index + 1);
        facts.insert("sheet\t" + s + "\t" + sheet.name);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            for (std::size_t c = 0; c < sheet.rows[r].cells.size(); ++c) {
                const sheet::Value value = sheet.rows[r].cells[c].GetValue();
                const std::string where =
                    "cell\t" + s + "\t" + std::to_string(r + 1) + "\t" + std::to_string(c + 1);
                if (const double* number = std::get_if<double>(&value)) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.17g", *number);
                    facts.insert(where + "\tn\t" + text);
                } else if (const std::string* str = std::get_if<std::string>(&value)) {
                    facts.insert(where + "\ts\t" + *str);
                }
            }
        }
        for (const sheet::CellArea& m : sheet.merges) {
            facts.insert("merge\t" + s + "\t" + std::to_string(m.firstRow) + "\t" +
                         std::to_string(m.firstColumn) + "\t" + std::to_string(m.lastRow) + "\t" +
                         std::to_string(m.lastColumn));
        }
    }
    return facts;
}

// xlrd prints numbers in their shortest form; bring them to "%.17g" too.
std::set<std::string> ReadFacts(const std::string& dump) {
    std::set<std::string> facts;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t kind = line.rfind("\tn\t");
        if (line.rfind("cell\t", 0) == 0 && kind != std::string::npos) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g",
                          std::strtod(line.c_str() + kind + 3, nullptr));
            line = line.substr(0, kind + 3) + text;
        }
        facts.insert(line);
    }
    return facts;
}

TEST(CwReaders, XlrdAndLibreOfficeReadAReportOfTwentyStations) {
    testing::ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "cw-report.xls";

    sheet::Application app;
    sheet::StartApplication(app);
    sheet::Workbooks books = app.GetWorkbooks();
    sheet::Workbook book = BuildTemplate(books);
    sheet::Worksheets sheets = book.GetWorksheets();
    sheet::Worksheet record = sheets.GetSheet(std::string("line_go"));
    ReportHeader header;
    header.weather = "晴";
    header.observer = "张三";
    header.instrumentNumber = "0042";
    CwRunTotals totals;
    CwStationWalk walk;
    const intake::RunLines lines = testing::RunOfExampleStations(20);
    int blockRow = kCwFirstBlockRow;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto station = walk.Feed(i, lines[i])) {
            EvaluateCwStation(*station, totals);
            blockRow = WriteCwStation(record, *station, totals, header, blockRow);
            ++totals.nextNumber;
        }
    }
    WriteCwSummary(sheets, totals, header).SaveSheetAs(file);

    const test_support::ProgramResult dumped =
        test_support::RunPython(SourceFile("tests/cw/dump_xls.py"), {platform::Utf8FromPath(file)});
    ASSERT_EQ(dumped.status, 0) << dumped.out << dumped.err;
    const std::string& dump = dumped.out;
    const std::set<std::string> expected = ExpectedFacts(book.Model());
    const std::set<std::string> read = ReadFacts(dump);
    for (const std::string& fact : expected) {
        EXPECT_TRUE(read.count(fact)) << "xlrd misses: " << fact;
    }
    for (const std::string& fact : read) {
        EXPECT_TRUE(expected.count(fact)) << "xlrd reads more: " << fact;
    }
    EXPECT_GT(expected.size(), 400u);  // twenty stations' worth of values

    const auto converted = testing::ConvertWithOffice(file, "ods", folder.Path());
    EXPECT_TRUE(converted.ok) << converted.log;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "cw-report.ods")) << converted.log;
    EXPECT_EQ(converted.lastAttempt.find("Error"), std::string::npos) << converted.log;
}

}  // namespace
}  // namespace tarvo::reports::cw
