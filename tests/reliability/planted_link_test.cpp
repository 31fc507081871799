// A save into a folder others can write to: a link planted under the
// predictable temporary name must not be written through.
#include <unistd.h>

#include "fault_support.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::testing {
namespace {

class PlantedLink : public ScratchTest {};

TEST_F(PlantedLink, UnderTheTemporaryNameIsNeverWrittenThrough) {
    const fs::path victim = dir_ / "someone else's file";
    WriteAll(victim, "precious");
    const fs::path target = dir_ / "报表.xls";
    const fs::path planted =
        dir_ / (".报表.xls.tarvo-tmp-" + std::to_string(static_cast<long>(::getpid())));
    fs::create_symlink(victim, planted);

    sheet::Application app;
    sheet::StartApplication(app);
    sheet::Worksheet sheet = app.GetWorkbooks().AddWorkbook().GetWorksheets().GetSheet(1);
    sheet.GetCells().SetCell(1, 1, std::string("报表"));
    sheet.SaveSheetAs(target);
    app.QuitApplication();

    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(ReadAll(target).substr(0, 4), "\xD0\xCF\x11\xE0");  // a compound file
    EXPECT_EQ(NamesIn(dir_), Sorted({"someone else's file", "报表.xls"}));
}

}  // namespace
}  // namespace tarvo::testing
