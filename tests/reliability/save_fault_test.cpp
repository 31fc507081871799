// Saving a report when the system is against it: a full disk, a read-only
// folder, an immutable folder, the program killed in the middle of a save.
// Every case runs the real command-line tool in all three layouts and checks
// the same three things: a clear message, an existing report untouched, no
// partial or temporary file left behind.
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>

#include "fault_support.h"
#include "tarvo/testing/started_program.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::testing {
namespace {

struct Layout {
    const char* option;  // --format
    const char* report;  // the report file the tool writes for "-o 报表.xls"
};

constexpr Layout kLayouts[] = {{"1", "报表.xls"}, {"2", "报表-1.xls"}, {"3", "报表-1.xls"}};

std::string Survey(int stations) {
    tools::GeneratorOptions options;
    options.seed = 11;
    options.stationsPerRun = stations;
    return tools::GenerateTqrText(options, "\r\n");
}

constexpr const char* kEarlierReport = "the report of yesterday, handed in";

class SaveFault : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        input_ = dir_ / "测量 数据.tqr";
        WriteAll(input_, Survey(40));
    }

    CliResult Convert(const Layout& layout, const fs::path& folder) {
        return RunCli({"--format", layout.option, "--force", "-o", (folder / "报表.xls").string(),
                       input_.string()});
    }

    // The outcome every failed save must have.
    void ExpectRefusedSafely(const CliResult& result, const fs::path& folder, const Layout& layout,
                             const std::string& reason, const std::vector<std::string>& names) {
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("无法保存文件"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(layout.report), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
        EXPECT_EQ(result.out.find("报表生成完毕"), std::string::npos) << result.out;
        EXPECT_EQ(ReadAll(folder / layout.report), kEarlierReport);
        EXPECT_EQ(NamesIn(folder), Sorted(names));
    }

    fs::path input_;
};

TEST_F(SaveFault, FullDiskKeepsTheEarlierReportAndLeavesNoPartialFile) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.option);
        const fs::path disk = MountSmallDisk(std::string("disk") + layout.option, 64 * 1024);
        if (disk.empty()) {
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << mountError_
                         << "); the full-disk case needs root and mount namespaces";
        }
        WriteAll(disk / layout.report, kEarlierReport);
        {  // fill what is left
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }
        const CliResult result = Convert(layout, disk);
        ExpectRefusedSafely(result, disk, layout, "磁盘空间不足", {"filler", layout.report});
    }
}

TEST_F(SaveFault, ReadOnlyFolderKeepsTheEarlierReport) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.option);
        const fs::path disk = MountSmallDisk(std::string("ro") + layout.option, 1024 * 1024);
        if (disk.empty()) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << mountError_
                         << "); as root, permissions alone do not stop a write, so the read-only "
                            "case needs a read-only mount";
        }
        WriteAll(disk / layout.report, kEarlierReport);
        ASSERT_TRUE(RemountReadOnly(disk)) << std::strerror(errno);
        const CliResult result = Convert(layout, disk);
        ExpectRefusedSafely(result, disk, layout, "磁盘是只读的", {layout.report});
    }
}

// The immutable attribute stops even root from adding a file to a folder.
bool SetImmutable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

TEST_F(SaveFault, ImmutableFolderKeepsTheEarlierReport) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.option);
        const fs::path folder = dir_ / (std::string("immutable") + layout.option);
        fs::create_directories(folder);
        WriteAll(folder / layout.report, kEarlierReport);
        if (!SetImmutable(folder, true)) {
            GTEST_SKIP() << "the file system here has no immutable attribute ("
                         << std::strerror(errno) << ")";
        }
        const CliResult result = Convert(layout, folder);
        SetImmutable(folder, false);
        ExpectRefusedSafely(result, folder, layout, "没有写入权限", {layout.report});
    }
}

// Starts the tool on a big survey and kills it as soon as its temporary file
// appears (before the data is written out and renamed). Gives the tool's
// process id, or -1 when the kill came too late.
pid_t KillDuringSave(const fs::path& folder, const std::vector<std::string>& args) {
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) {
        return -1;
    }
    std::vector<std::string> command{CliPath().string()};
    command.insert(command.end(), args.begin(), args.end());
    test_support::StartedProgram tool(command, {});
    bool killed = false;
    alignas(inotify_event) char events[4096];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (tool.Started() && !killed && std::chrono::steady_clock::now() < giveUp) {
        pollfd wait{watch, POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0) {
            // No file created yet: has the tool ended without saving?
            if (tool.Ended()) {
                break;
            }
            continue;
        }
        const ssize_t got = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::strstr(event->name, ".tarvo-tmp-") != nullptr) {
                tool.Kill();
                killed = true;
                break;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    if (!tool.Started()) {
        return -1;
    }
    tool.Kill();  // a no-op when already killed or ended
    const test_support::StartedProgram::Ending ending = tool.Wait();
    const bool diedOfTheKill = ending.signal == SIGKILL;
    return killed && diedOfTheKill && HoldsTemporaryFile(folder) ? tool.Id() : -1;
}

TEST_F(SaveFault, KilledMidSaveKeepsTheEarlierReportAndTheNextSaveClearsItsTemporaryFile) {
    const fs::path big = dir_ / "大 测量.tqr";
    WriteAll(big, Survey(10000));  // a report of a few megabytes, on one sheet in every layout
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.option);
        const fs::path folder = dir_ / (std::string("killed") + layout.option);
        fs::create_directories(folder);
        const std::vector<std::string> args{
            "--format",  layout.option, "--force", "-o", (folder / "报表.xls").string(),
            big.string()};
        pid_t killed = -1;
        for (int attempt = 0; attempt < 3 && killed < 0; ++attempt) {
            // An attempt whose kill came too late has saved its report over
            // the earlier one: every attempt starts from the earlier report.
            WriteAll(folder / layout.report, kEarlierReport);
            killed = KillDuringSave(folder, args);
        }
        ASSERT_GT(killed, 0) << "the save was never caught in the middle";
        EXPECT_EQ(ReadAll(folder / layout.report), kEarlierReport);
        const std::string leftover =
            "." + std::string(layout.report) + ".tarvo-tmp-" + std::to_string(killed);
        EXPECT_EQ(NamesIn(folder), Sorted({leftover, layout.report}));

        // The next save into the folder, of another report, clears it.
        const CliResult next = RunCli(
            {"--format", layout.option, "-o", (folder / "另一个.xls").string(), input_.string()});
        EXPECT_EQ(next.status, 0) << next.err;
        const std::string other = std::string(layout.option) == "1" ? "另一个.xls" : "另一个-1.xls";
        EXPECT_EQ(NamesIn(folder), Sorted({layout.report, other}));
        EXPECT_EQ(ReadAll(folder / layout.report), kEarlierReport);
    }
}

}  // namespace
}  // namespace tarvo::testing
