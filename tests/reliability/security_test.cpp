// Where outside input meets the system: a file name full of shell syntax or
// beginning with "-" is handed to the opener whole, as one argument, never
// through a shell; header texts that look like formulas stay texts in every
// layout.
#include "fault_support.h"
#include "tarvo/sheet/formula.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::testing {
namespace {

std::string Survey() {
    tools::GeneratorOptions options;
    options.runs = 1;
    options.stationsPerRun = 3;
    return tools::GenerateTqrText(options, "\r\n");
}

class OutsideInput : public ScratchTest {};

// The opener is `touch`: handed one argument it only touches the report; a
// name split at blanks, or run through a shell, would make new files.
TEST_F(OutsideInput, TheReportIsOpenedWithItsNameAsOneArgument) {
    const std::string names[] = {
        "a b; touch injected $(touch dollar) `touch tick` | x & y > z.tqr",
        "-r --help.tqr",
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const std::string& name = names[i];
        SCOPED_TRACE(name);
        const fs::path folder = dir_ / ("case " + std::to_string(i));
        fs::create_directories(folder);
        WriteAll(folder / name, Survey());
        const std::string report = name.substr(0, name.size() - 4) + ".xls";

        // Relative names, as typed in the folder itself.
        const CliResult result =
            RunCli({"--format", "1", "--open", "--", name}, {"TARVO_OPEN_COMMAND=touch"}, folder);

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(result.err.empty()) << result.err;  // the opener did not fail
        EXPECT_EQ(NamesIn(folder), Sorted({name, report}));
    }
}

TEST_F(OutsideInput, HeaderTextsThatLookLikeFormulasStayTexts) {
    const std::string formula = "=HYPERLINK(\"http://example.invalid/\",\"打开\")";
    const fs::path input = dir_ / "测量.tqr";
    WriteAll(input, Survey());
    const char* fields[] = {"--grade",
                            "--observer",
                            "--recorder",
                            "--weather",
                            "--imaging",
                            "--checker",
                            "--instrument-number",
                            "--temperature",
                            "--staff-one",
                            "--staff-two",
                            "--date",
                            "--section-number",
                            "--instrument-model",
                            "--section-direction"};
    for (const char* format : {"1", "2", "3"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> args{"--format", format, "--force", "-o",
                                      (dir_ / (std::string("报表") + format + ".xls")).string()};
        for (const char* field : fields) {
            args.push_back(field);
            args.push_back(field == std::string("--observer") ? "+1+1" : formula);
        }
        args.push_back(input.string());
        const CliResult result = RunCli(args, {}, dir_);
        ASSERT_EQ(result.status, 0) << result.err;

        const std::string written =
            std::string("报表") + format + (format[0] == '1' ? "" : "-1") + ".xls";
        const std::string bytes = ReadAll(dir_ / written);
        const sheet::WorkbookModel book = sheet::xls::DecodeWorkbook(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()), written);
        int asText = 0;
        for (const auto& worksheet : book.sheets) {
            for (const sheet::Row& row : worksheet->rows) {
                for (const sheet::Cell& cell : row.cells) {
                    if (cell.HasFormula()) {
                        EXPECT_EQ(sheet::FormulaText(cell.GetFormula()->tokens).find("HYPERLINK"),
                                  std::string::npos);
                    }
                    if (const auto* text = cell.Text()) {
                        asText += text->find(formula) != std::string::npos ||
                                  text->find("+1+1") != std::string::npos;
                    }
                }
            }
        }
        EXPECT_GT(asText, 0) << "the header texts were not written at all";
    }
}

}  // namespace
}  // namespace tarvo::testing
