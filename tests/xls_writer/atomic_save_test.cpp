// Saving replaces a file only when the new one is whole and on disk.
#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomic_save.h"
#include "model_builders.h"
#include "save_temporaries.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"
#include "temp_folder.h"

namespace tarvo::sheet::xls {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

WorkbookModel SmallBook() {
    WorkbookModel book;
    auto& s = testing::AddSheet(book, "Sheet1");
    for (int r = 1; r <= 400; ++r)
        testing::SetValue(s, r, 1, "第" + std::to_string(r) + "行");
    return book;
}

TEST(AtomicSave, ReplacesAnExistingFileKeepingItsPermissions) {
    TempFolder folder;
    const auto target = folder / "报表.xls";
    testing::WriteAll(target, "old contents");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WorkbookModel book = SmallBook();
    SaveWorkbookFile(book, target);
    const std::string written = testing::ReadAll(target);
    ASSERT_GE(written.size(), 512u);
    EXPECT_EQ(written.substr(0, 4), "\xD0\xCF\x11\xE0");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(testing::TemporariesIn(folder.Path()).empty());
}

// The save writes the Workbook stream to the file while it is encoded, in
// pieces, and fills in afterwards the fields that are known only later (the
// sheets' offsets, their used areas, the header): byte for byte the file that
// EncodeWorkbook returns, for streams that end inside a sector, at its end,
// over the size that needs DIFAT sectors, and with a string table so large
// that the sheets' offsets are filled in after it was written.
TEST(AtomicSave, SavedBytesAreTheEncodedFile) {
    TempFolder folder;
    struct Case {
        int rows;
        int texts;  // distinct texts
        int sheets;
        std::size_t padding = 0;  // characters added to each text
    };
    for (const Case c : {Case{3, 97, 1}, Case{400, 97, 1}, Case{5000, 97, 2}, Case{200000, 97, 1},
                         Case{40000, 40000, 2, 80}}) {
        WorkbookModel book;
        for (int k = 1; k <= c.sheets; ++k) {
            auto& s = testing::AddSheet(book, "Sheet" + std::to_string(k));
            for (int r = 1; r <= c.rows; ++r) {
                s.CellAt(r, 1).SetNumber(r * 0.25);
                s.CellAt(r, 2).SetValue(std::string("点") + std::to_string(r % c.texts) +
                                        std::string(c.padding, '-'));
            }
        }
        book.title = "报表";
        const auto target = folder / ("报表" + std::to_string(c.rows) + ".xls");
        SaveWorkbookFile(book, target);
        const std::vector<std::uint8_t> encoded = EncodeWorkbook(book);
        const std::string written = testing::ReadAll(target);
        ASSERT_EQ(written.size(), encoded.size()) << c.rows;
        EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(),
                               reinterpret_cast<const std::uint8_t*>(written.data())))
            << c.rows;
        EXPECT_EQ(encoded.size() % 512, 0u);
        // Encoded ahead and saved later, with its own title or titled by the
        // file's name: the file the model's save writes.
        fs::create_directories(folder / "later");
        for (const std::string title : {"报表", ""}) {
            book.title = title;
            const auto later = folder / "later" / target.filename();
            SaveEncodedWorkbook(EncodeWorkbookForSave(book), later);
            SaveWorkbookFile(book, target);
            EXPECT_EQ(testing::ReadAll(later), testing::ReadAll(target)) << c.rows << title;
        }
    }
}

TEST(AtomicSave, FailuresLeaveTheOldFileAndNoTemporaryAndNameThePath) {
    struct Case {
        const char* what;
        std::function<fs::path(const TempFolder&)> prepare;  // returns the target
        bool fileTooLarge = false;
    };
    const Case cases[] = {
        {"missing folder", [](const TempFolder& f) { return f / "没有的文件夹/报表.xls"; }},
        {"target is a folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "报表.xls");
             return f / "报表.xls";
         }},
        {"temporary cannot be created",
         [](const TempFolder& f) {
             testing::WriteAll(f / "报表.xls", "old contents");
             fs::create_directory(TemporaryPathFor(f / "报表.xls", getpid()));
             return f / "报表.xls";
         }},
        {"write fails half way",
         [](const TempFolder& f) {
             testing::WriteAll(f / "报表.xls", "old contents");
             return f / "报表.xls";
         },
         true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const fs::path target = c.prepare(folder);
        const bool hadFile = fs::is_regular_file(target);
        WorkbookModel book = SmallBook();
        rlimit saved{};
        if (c.fileTooLarge) {
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            small.rlim_cur = 2048;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        try {
            SaveWorkbookFile(book, target);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SheetError& e) {
            EXPECT_NE(std::string(e.what()).find(PathText(target)), std::string::npos)
                << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("无法保存文件"), std::string::npos) << e.what();
        }
        if (c.fileTooLarge)
            setrlimit(RLIMIT_FSIZE, &saved);
        if (hadFile) {
            EXPECT_EQ(testing::ReadAll(target), "old contents") << c.what;
        }
        if (fs::exists(folder.Path())) {
            for (const auto& t : testing::TemporariesIn(folder.Path())) {
                EXPECT_TRUE(fs::is_directory(folder.Path() / t))
                    << c.what << ": temporary left: " << t;
            }
        }
    }
}

// The file is written while the workbook is encoded: a workbook the file
// cannot hold, found out part way, leaves no temporary file and the old one.
TEST(AtomicSave, AWorkbookThatCannotBeWrittenLeavesTheOldFileAndNoTemporary) {
    TempFolder folder;
    const auto target = folder / "报表.xls";
    testing::WriteAll(target, "old contents");
    WorkbookModel book = SmallBook();
    auto& s = *book.sheets[0];
    for (int k = 0; k < 300; ++k) {  // more number formats than the file holds
        CellFormat format;
        format.numberFormat = "0." + std::string(static_cast<std::size_t>(k + 1), '0');
        s.CellAt(k + 1, 2).format = book.formats.Intern(format);
        s.CellAt(k + 1, 2).SetNumber(k);
    }
    EXPECT_THROW(SaveWorkbookFile(book, target), SheetError);
    EXPECT_EQ(testing::ReadAll(target), "old contents");
    EXPECT_TRUE(testing::TemporariesIn(folder.Path()).empty());
}

TEST(AtomicSave, RelativeNamesAndSymbolicLinks) {
    TempFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    WorkbookModel book = SmallBook();
    SaveWorkbookFile(book, "相对.xls");
    fs::current_path(before);
    EXPECT_TRUE(fs::is_regular_file(folder / "相对.xls"));
    // A link keeps pointing at the saved file.
    testing::WriteAll(folder / "real.xls", "old contents");
    fs::create_symlink(folder / "real.xls", folder / "link.xls");
    SaveWorkbookFile(book, folder / "link.xls");
    EXPECT_TRUE(fs::is_symlink(folder / "link.xls"));
    EXPECT_EQ(testing::ReadAll(folder / "real.xls").substr(0, 4), "\xD0\xCF\x11\xE0");
    EXPECT_TRUE(testing::TemporariesIn(folder.Path()).empty());
}

TEST(AtomicSave, TemporariesOfEndedSavesAreRemovedOthersKept) {
    TempFolder folder;
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);  // a process id that has ended
    const auto stale = TemporaryPathFor(folder / "旧报表.xls", child);
    const auto live = TemporaryPathFor(folder / "别的.xls", getppid());
    testing::WriteAll(stale, "half a file");
    testing::WriteAll(live, "being written by a running process");
    testing::WriteAll(folder / ".notes.tarvo-tmp-abc", "not ours");
    WorkbookModel book = SmallBook();
    SaveWorkbookFile(book, folder / "报表.xls");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(folder / ".notes.tarvo-tmp-abc"));
    EXPECT_TRUE(fs::exists(folder / "报表.xls"));
}

// Names that only look like leftovers: their process number is no number, is
// signed, zero or beyond a 32-bit process id. None is ours, none is removed,
// and none stops a save (a stale one beside them still goes).
TEST(AtomicSave, LeftoversWhoseNumberDoesNotParseAreNotOurs) {
    TempFolder folder;
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    const auto stale = TemporaryPathFor(folder / "旧报表.xls", child);
    testing::WriteAll(stale, "half a file");
    const char* const notOurs[] = {
        ".a.xls.tarvo-tmp-99999999999999999999",  // far beyond any integer type
        ".b.xls.tarvo-tmp-2147483648",            // one beyond a 32-bit process id
        ".c.xls.tarvo-tmp-4294967296",
        ".d.xls.tarvo-tmp--5",
        ".e.xls.tarvo-tmp-+5",
        ".f.xls.tarvo-tmp-0",
        ".g.xls.tarvo-tmp-12x",
        ".h.xls.tarvo-tmp-",
        ".i.xls.tarvo-tmp- 7",
    };
    for (const char* name : notOurs) {
        testing::WriteAll(folder / name, "someone else's");
    }
    WorkbookModel book = SmallBook();
    EXPECT_NO_THROW(SaveWorkbookFile(book, folder / "报表.xls"));
    EXPECT_TRUE(fs::exists(folder / "报表.xls"));
    EXPECT_FALSE(fs::exists(stale));
    for (const char* name : notOurs) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
}

}  // namespace
}  // namespace tarvo::sheet::xls
