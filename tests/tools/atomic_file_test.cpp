// The tools' output file: written whole through a temporary of its own, which
// is never a file or link that was there before and never outlives a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "tarvo/testing/files.h"
#include "tarvo/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tarvo::test_support::NamesIn;
using tarvo::test_support::ReadAll;
using tarvo::tools::TemporaryCandidate;
using tarvo::tools::WriteFileAtomically;

TEST(ToolOutputFile, AWriteThatThrowsLeavesTheOldFileAndNoTemporary) {
    tarvo::test_support::TempFolder folder{"tarvo-tool-file"};
    const fs::path target = folder.Path() / "day.tqr";
    tarvo::test_support::WriteAll(target, "earlier run");
    EXPECT_THROW(WriteFileAtomically(target,
                                     [](std::ostream& out) {
                                         out << std::string(100000, 'x');
                                         throw std::range_error("value does not fit a word");
                                     }),
                 std::range_error);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"day.tqr"});
    EXPECT_EQ(ReadAll(target), "earlier run");
}

TEST(ToolOutputFile, NamesAlreadyTakenAreNeverWrittenThrough) {
    tarvo::test_support::TempFolder folder{"tarvo-tool-file"};
    const fs::path target = folder.Path() / "day.tqr";
    const fs::path victim = folder.Path() / "victim.txt";
    tarvo::test_support::WriteAll(victim, "not the generator's");
    // Links planted where a temporary might be made: the fixed name of a
    // naive writer and the first names this process tries.
    fs::path fixedName = target;
    fixedName += ".partial";
    fs::create_symlink(victim, fixedName);
    fs::create_symlink(victim, TemporaryCandidate(target, 0));
    tarvo::test_support::WriteAll(TemporaryCandidate(target, 1), "a leftover");

    EXPECT_EQ(WriteFileAtomically(target, [](std::ostream& out) { out << "stations"; }), "");
    EXPECT_EQ(ReadAll(target), "stations");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadAll(victim), "not the generator's");
    EXPECT_TRUE(fs::is_symlink(fixedName));
    EXPECT_TRUE(fs::is_symlink(TemporaryCandidate(target, 0)));
    EXPECT_EQ(ReadAll(TemporaryCandidate(target, 1)), "a leftover");
    EXPECT_EQ(NamesIn(folder.Path()).size(), 5u);  // nothing else made or left
}

TEST(ToolOutputFile, AFolderThatCannotTakeTheFileIsNamed) {
    tarvo::test_support::TempFolder folder{"tarvo-tool-file"};
    const fs::path target = folder.Path() / "no such folder" / "day.tqr";
    const std::string fault = WriteFileAtomically(target, [](std::ostream& out) { out << "x"; });
    EXPECT_NE(fault.find("day.tqr"), std::string::npos) << fault;
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
}

}  // namespace
