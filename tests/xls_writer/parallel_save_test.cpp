// A workbook's sheets surveyed and encoded on a pool's workers: the same file
// as on the calling thread, whatever the worker count, and a failure part way
// leaves no file and no temporary behind.
#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <sys/resource.h>

#include "atomic_save.h"
#include "file_inspector.h"
#include "model_builders.h"
#include "save_temporaries.h"
#include "tarvo/platform/job_pool.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"
#include "temp_folder.h"

namespace tarvo::sheet::xls {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Kind = FormulaToken::Kind;

// Sheets of unequal sizes (one empty) sharing texts with each other, texts of
// their own (a string table of many CONTINUE records), formulas with number
// and text results (recalculated by every save: on the pool too), a formula
// held by cells of two sheets, formats used by one sheet only, merges; the
// active sheet in the middle. `rows` sets the size: at 20,000 a sheet's rows are encoded
// in several parts, which go to the file straight from their buffers, with
// the sheets' offsets and used areas rewritten on disk.
WorkbookModel ManySheets(int rows) {
    WorkbookModel book;
    CellFormat boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = {LineStyle::Thin, std::nullopt};
    const FormatId box = book.formats.Intern(boxed);
    for (int k = 0; k < 9; ++k) {
        auto& s = testing::AddSheet(book, "表" + std::to_string(k));
        if (k == 4) {
            continue;  // an empty sheet
        }
        CellFormat own;
        own.numberFormat = "0." + std::string(static_cast<std::size_t>(k + 1), '0');
        const FormatId mine = book.formats.Intern(own);
        const int sheetRows = rows / (1 + k % 3);
        for (int r = 1; r <= sheetRows; ++r) {
            s.CellAt(r, 1).SetNumber(r * 0.125 + k);
            s.CellAt(r, 1).format = mine;
            testing::SetValue(s, r, 2, "共用" + std::to_string(r % 50));
            testing::SetValue(s, r, 3, "表" + std::to_string(k) + "的点" + std::to_string(r), box);
            if (r % 7 == 0) {
                testing::SetFormula(s, r, 4,
                                    {testing::Ref(r, 1), testing::Num(2), testing::Op(Kind::Mul)},
                                    Value{r * 0.25 + 2 * k});
                testing::SetFormula(s, r, 5, {testing::Str("文字")}, Value{std::string("文字")});
            }
            if (r % 3 == 0) {
                s.CellAt(r, 6).format = box;  // formatted, empty
                s.merges.push_back(CellArea{r, 7, r + 1, 8});
            }
        }
    }
    // A copied cell shares its formula: one formula held in two sheets, whose
    // result is the one it has where it is met first.
    book.sheets[7]->CellAt(5, 10) = book.sheets[2]->CellAt(7, 4);
    book.activeSheet = 5;
    book.title = "报表";  // else a saved file is titled by its name
    return book;
}

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    const std::string text = testing::ReadAll(path);
    return {text.begin(), text.end()};
}

TEST(ParallelSave, SameBytesWithoutAPoolAndWithOneOrManyWorkers) {
    TempFolder folder;
    platform::JobPool one(1), many(6);
    for (const int rows : {40, 20000}) {
        WorkbookModel book = ManySheets(rows);
        const std::vector<std::uint8_t> alone = EncodeWorkbook(book);
        // The case is what it claims: texts shared across sheets and a
        // string table continued over several records.
        const auto records =
            testing::ParseRecords(testing::ParseCompoundFile(alone).streams.at(u"Workbook"));
        const auto sst = std::find_if(records.begin(), records.end(),
                                      [](const testing::Record& r) { return r.id == 0x00FC; });
        ASSERT_NE(sst, records.end());
        EXPECT_LT(testing::Le32(sst->data, 4), testing::Le32(sst->data, 0)) << rows;
        if (rows > 1000) {
            EXPECT_EQ((sst + 1)->id, 0x003C);
        }
        for (platform::JobPool* pool : {&one, &many}) {
            const std::string which =
                std::to_string(rows) + " rows, " + std::to_string(pool->WorkerCount()) + " workers";
            EXPECT_TRUE(EncodeWorkbook(book, pool) == alone) << which;
            const fs::path target =
                folder / ("报表" + std::to_string(pool->WorkerCount()) + ".xls");
            SaveWorkbookFile(book, target, pool);
            EXPECT_TRUE(FileBytes(target) == alone) << which;
        }
        const fs::path target = folder / "报表.xls";
        SaveWorkbookFile(book, target);
        EXPECT_TRUE(FileBytes(target) == alone) << rows << " rows, no pool";
    }
    EXPECT_TRUE(testing::TemporariesIn(folder.Path()).empty());
}

// An error found while a sheet in the middle is encoded on a worker, and the
// file failing while sheets are being encoded ahead: the error reaches the
// caller once every job has ended, the old file stays and no temporary is left.
TEST(ParallelSave, AFailurePartWayLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* what;
        bool badFormula;  // else the file may not grow past 1 MB
    };
    platform::JobPool pool(4);
    for (const Case c : {Case{"encoder error", true}, Case{"write fails", false}}) {
        TempFolder folder;
        const fs::path target = folder / "报表.xls";
        testing::WriteAll(target, "old contents");
        WorkbookModel book = ManySheets(20000);
        if (c.badFormula) {
            // A reference past the last row the file holds.
            testing::SetFormula(*book.sheets[6], 100, 9, {testing::Ref(kMaxRows + 5, 1)},
                                Value{0.0});
            EXPECT_THROW(EncodeWorkbook(book, &pool), SheetError) << c.what;
        }
        rlimit saved{};
        if (!c.badFormula) {
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            small.rlim_cur = 1 << 20;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        EXPECT_THROW(SaveWorkbookFile(book, target, &pool), SheetError) << c.what;
        if (!c.badFormula)
            setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(testing::ReadAll(target), "old contents") << c.what;
        EXPECT_TRUE(testing::TemporariesIn(folder.Path()).empty()) << c.what;
    }
}

}  // namespace
}  // namespace tarvo::sheet::xls
