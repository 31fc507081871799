// Saving on Windows file semantics: a file is replaced in place, names in
// Chinese with spaces work, and a file another program holds open is left
// as it is with a message that says so.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "atomic_save.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/testing/files.h"

namespace tarvo::sheet::xls {
namespace {

namespace fs = std::filesystem;
using test_support::ReadAll;

class WindowsSave : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        folder_ = fs::temp_directory_path() / fs::u8path("报表 保存-" + std::to_string(random()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path In(const std::string& name) const { return folder_ / fs::u8path(name); }

    fs::path folder_;
};

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(PathText(entry.path().filename()));
    }
    return names;
}

// A handle as a spreadsheet program keeps on the workbook it shows.
class HeldOpen {
  public:
    HeldOpen(const fs::path& path, DWORD share)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

TEST_F(WindowsSave, ReplacesAnExistingFileUnderAChineseNameWithSpaces) {
    const fs::path target = In("第 1 测段 报表.xls");
    WriteFileAtomically(target, Bytes("first"));
    WriteFileAtomically(target, Bytes("second, longer"));
    EXPECT_EQ(ReadAll(target), "second, longer");
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"第 1 测段 报表.xls"});
}

TEST_F(WindowsSave, AFileHeldOpenByAnotherProgramIsKeptAndNamed) {
    const fs::path target = In("已打开 的报表.xls");
    WriteFileAtomically(target, Bytes("as shown"));
    // Sharing reading only, and sharing reading and writing but not deletion.
    for (const DWORD share : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(share);
        HeldOpen held(target, share);
        ASSERT_TRUE(held.IsOpen());
        try {
            WriteFileAtomically(target, Bytes("new contents"));
            ADD_FAILURE() << "saved over a file held open";
        } catch (const SheetError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("无法保存文件“" + PathText(target) + "”"), std::string::npos)
                << message;
            EXPECT_NE(message.find("文件正被其他程序使用"), std::string::npos) << message;
        }
        EXPECT_EQ(ReadAll(target), "as shown");
        EXPECT_EQ(Names(folder_), std::vector<std::string>{"已打开 的报表.xls"});
    }
    // Once the other program lets go, the save goes through.
    WriteFileAtomically(target, Bytes("new contents"));
    EXPECT_EQ(ReadAll(target), "new contents");
}

TEST_F(WindowsSave, AFolderOfTheSameNameIsNamedAsSuch) {
    const fs::path target = In("报表.xls");
    fs::create_directory(target);
    try {
        WriteFileAtomically(target, Bytes("contents"));
        ADD_FAILURE() << "saved over a folder";
    } catch (const SheetError& error) {
        EXPECT_NE(std::string(error.what()).find("同名的文件夹已存在"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_directory(target));
}

// A leftover whose process number does not fit the 32-bit long of Windows
// is someone else's file: it stays, and saves into the folder go on working.
TEST_F(WindowsSave, ALeftoverWithAHugeProcessNumberDoesNotStopSaves) {
    const char* const notOurs[] = {".a.xls.tarvo-tmp-3000000000", ".b.xls.tarvo-tmp-9999999999",
                                   ".c.xls.tarvo-tmp--1", ".d.xls.tarvo-tmp-x1"};
    for (const char* name : notOurs) {
        tarvo::test_support::WriteAll(In(name), "someone else's");
    }
    for (int save = 0; save < 2; ++save) {
        EXPECT_NO_THROW(WriteFileAtomically(In("报表 一.xls"), Bytes("new report")));
    }
    EXPECT_EQ(ReadAll(In("报表 一.xls")), "new report");
    for (const char* name : notOurs) {
        EXPECT_TRUE(fs::exists(In(name))) << name;
    }
}

}  // namespace
}  // namespace tarvo::sheet::xls
