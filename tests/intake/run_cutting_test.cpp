#include <gtest/gtest.h>

#include "tarvo/intake/run_cutting.h"
#include "tarvo/testing/files.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::intake {
namespace {

struct HandedRun {
    RunLines lines;
    int number = 0;
    bool last = false;
    bool operator==(const HandedRun&) const = default;
};

struct Stretch {
    int run;
    std::int64_t line, dropped;
    bool operator==(const Stretch&) const = default;
};

// Records what CutRuns hands over, in order.
struct Recorder {
    std::vector<HandedRun> runs;
    std::vector<Stretch> stretches;
    std::vector<std::string> events;  // "run N" / "drop N", to check the order
    CutRunsCallbacks Callbacks() {
        CutRunsCallbacks c;
        c.consumeRun = [this](RunLines& lines, int number, bool last) {
            runs.push_back({lines, number, last});
            events.push_back("run " + std::to_string(number));
            lines.push_back("changed by the consumer");
        };
        c.droppedLines = [this](const DroppedStretch& s) {
            stretches.push_back({s.runNumber, s.lineNumber, s.droppedLines});
            events.push_back("drop " + std::to_string(s.runNumber));
        };
        return c;
    }
};

const std::string k255(255, 'x');
const std::string k256(256, 'y');

struct CutCase {
    std::string name;
    std::string bytes;
    CutResult result;
    std::vector<HandedRun> runs;
    std::vector<Stretch> stretches;
};

TEST(CutRuns, CutsAtMarkerLines) {
    const std::vector<CutCase> cases = {
        {"two runs",
         "?1\na\nb\n?2\nc\n",
         CutResult::FinalRunHanded,
         {{{"?1", "a", "b"}, 1, false}, {{"?2", "c"}, 2, true}},
         {}},
        {"empty file", "", CutResult::NoFinalRun, {}, {}},
        {"no marker: run 0", "a\nb\n", CutResult::FinalRunHanded, {{{"a", "b"}, 0, true}}, {}},
        {"text before the first marker is discarded",
         "head\nhead2\n?1\na\n",
         CutResult::FinalRunHanded,
         {{{"?1", "a"}, 1, true}},
         {}},
        {"marker line alone", "?", CutResult::FinalRunHanded, {{{"?"}, 1, true}}, {}},
        {"marker anywhere in the line",
         "ab?cd\nx\n",
         CutResult::FinalRunHanded,
         {{{"ab?cd", "x"}, 1, true}},
         {}},
        {"two markers in a row",
         "?1\n?2\n",
         CutResult::FinalRunHanded,
         {{{"?1"}, 1, false}, {{"?2"}, 2, true}},
         {}},
        {"empty lines are lines",
         "?1\n\n\na\n",
         CutResult::FinalRunHanded,
         {{{"?1", "", "", "a"}, 1, true}},
         {}},
        {"last line without a line end",
         "?1\na",
         CutResult::FinalRunHanded,
         {{{"?1", "a"}, 1, true}},
         {}},
        {"CRLF",
         "?1\r\na\r\n?2\r\nb\r\n",
         CutResult::FinalRunHanded,
         {{{"?1", "a"}, 1, false}, {{"?2", "b"}, 2, true}},
         {}},
        {"lone CR", "?1\ra\r\rb", CutResult::FinalRunHanded, {{{"?1", "a", "", "b"}, 1, true}}, {}},
        {"mixed line ends",
         "?1\r\na\nb\rc\n\rd",
         CutResult::FinalRunHanded,
         {{{"?1", "a", "b", "c", "", "d"}, 1, true}},
         {}},
        {"line ends found past long marker lines, also CR alone",
         "?1" + k256 + k256 + "\ra\r" + k255 + "\rb\n?2" + k256 + "\r\nc",
         CutResult::FinalRunHanded,
         {{{"?1" + k256 + k256, "a", k255, "b"}, 1, false}, {{"?2" + k256, "c"}, 2, true}},
         {}},
        {"LF CR is two line ends",
         "a\n\rb",
         CutResult::FinalRunHanded,
         {{{"a", "", "b"}, 0, true}},
         {}},
        {"NUL and high bytes pass through",
         std::string("?\0\xff\n\xe6\xb5\x8b\0x\n", 10),
         CutResult::FinalRunHanded,
         {{{std::string("?\0\xff", 3), std::string("\xe6\xb5\x8b\0x", 5)}, 1, true}},
         {}},
        {"255 characters are kept",
         "?1\n" + k255 + "\na\n",
         CutResult::FinalRunHanded,
         {{{"?1", k255, "a"}, 1, true}},
         {}},
        {"256 characters drop the rest of the run",
         "?1\na\n" + k256 + "\nb\nc\n?2\nd\n",
         CutResult::FinalRunHanded,
         {{{"?1", "a"}, 1, false}, {{"?2", "d"}, 2, true}},
         {{1, 3, 3}}},
        {"drop up to the end of the file",
         "?1\na\n" + k256 + "\n" + k255 + "\n",
         CutResult::FinalRunHanded,
         {{{"?1", "a"}, 1, true}},
         {{1, 3, 2}}},
        {"long marker line opens a run",
         "?" + k256 + "\na\n",
         CutResult::FinalRunHanded,
         {{{"?" + k256, "a"}, 1, true}},
         {}},
        {"long first line without markers: nothing handed",
         k256 + "\na\n",
         CutResult::NoFinalRun,
         {},
         {{0, 1, 2}}},
        {"long line before the first marker is not reported",
         "a\n" + k256 + "\nb\n?1\nc\n",
         CutResult::FinalRunHanded,
         {{{"?1", "c"}, 1, true}},
         {}},
        {"two stretches",
         "?1\n" + k256 + "\n?2\na\n" + k256 + "\n" + k256 + "\n?3\n",
         CutResult::FinalRunHanded,
         {{{"?1"}, 1, false}, {{"?2", "a"}, 2, false}, {{"?3"}, 3, true}},
         {{1, 2, 1}, {2, 5, 2}}},
        {"256 counted without the CR of CRLF",
         "?1\r\n" + k255 + "\r\n" + k256 + "\r\n",
         CutResult::FinalRunHanded,
         {{{"?1", k255}, 1, true}},
         {{1, 3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        EXPECT_EQ(CutRunsFromBytes(c.bytes, recorder.Callbacks()), c.result);
        EXPECT_EQ(recorder.runs, c.runs);
        EXPECT_EQ(recorder.stretches, c.stretches);
    }
}

TEST(CutRuns, ReportsAStretchBeforeHandingItsRun) {
    Recorder recorder;
    CutRunsFromBytes("?1\n" + k256 + "\n?2\n" + k256 + "\n", recorder.Callbacks());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"drop 1", "run 1", "drop 2", "run 2"}));
}

TEST(CutRuns, WorksWithoutOptionalCallbacks) {
    CutRunsCallbacks none;
    EXPECT_EQ(CutRunsFromBytes("?1\n" + k256 + "\n", none), CutResult::FinalRunHanded);
}

// A scratch folder removed at the end of the test.
class ScratchFolder : public tarvo::test_support::TempFolder {
  public:
    ScratchFolder() : TempFolder("tarvo-intake") {}
    const std::filesystem::path& path() const { return Path(); }
    std::filesystem::path Write(const std::filesystem::path& name, const std::string& bytes) const {
        const auto file = Path() / name;
        std::filesystem::create_directories(file.parent_path());
        tarvo::test_support::WriteAll(file, bytes);
        return file;
    }
};

TEST(CutRunsFile, ReadsPathsWithChineseCharactersAndBlanks) {
    ScratchFolder scratch;
    const auto file = scratch.Write(std::filesystem::path(u8"测量 数据") / u8"二等 水准 线.tqr",
                                    "?1\r\na\r\n?2\r\nb");
    Recorder recorder;
    EXPECT_EQ(CutRuns(file, recorder.Callbacks()), CutResult::FinalRunHanded);
    EXPECT_EQ(recorder.runs,
              (std::vector<HandedRun>{{{"?1", "a"}, 1, false}, {{"?2", "b"}, 2, true}}));
}

TEST(CutRunsFile, MissingFileOrFolderIsNotOpened) {
    ScratchFolder scratch;
    Recorder recorder;
    EXPECT_EQ(CutRuns(scratch.path() / "missing.tqr", recorder.Callbacks()),
              CutResult::FileNotOpened);
    EXPECT_EQ(CutRuns(scratch.path(), recorder.Callbacks()), CutResult::FileNotOpened);
    EXPECT_TRUE(recorder.runs.empty());
    EXPECT_EQ(CutRuns(scratch.Write("empty.tqr", ""), recorder.Callbacks()), CutResult::NoFinalRun);
}

TEST(CutRunsFile, LineEndsAcrossReadChunksAndProgress) {
    // Enough lines that CR LF pairs and lines straddle the reader's chunk
    // boundaries wherever they fall; line lengths vary so every offset occurs.
    std::string bytes;
    RunLines expected;
    for (int i = 0; i < 40000; ++i) {
        std::string line = (i == 0 ? "?" : "") + std::string(static_cast<std::size_t>(i % 7), 'a') +
                           std::to_string(i);
        bytes += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
        expected.push_back(line);
    }
    ScratchFolder scratch;
    const auto file = scratch.Write("big.tqr", bytes);
    Recorder recorder;
    CutRunsCallbacks callbacks = recorder.Callbacks();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    callbacks.progress = [&](std::uint64_t done, std::uint64_t total) {
        progress.emplace_back(done, total);
    };
    EXPECT_EQ(CutRuns(file, callbacks), CutResult::FinalRunHanded);
    ASSERT_EQ(recorder.runs.size(), 1u);
    EXPECT_EQ(recorder.runs[0].lines, expected);
    ASSERT_GT(progress.size(), 1u);
    EXPECT_EQ(progress.back(),
              std::make_pair(std::uint64_t{bytes.size()}, std::uint64_t{bytes.size()}));
}

TEST(CutRunsFile, HandsEachRunOverWhileReading) {
    // A million lines in many runs: each run is handed over as soon as the
    // next marker line arrives, so only one run's lines are ever held.
    std::string bytes;
    for (int run = 0; run < 1000; ++run) {
        bytes += "?run\n";
        for (int i = 0; i < 999; ++i) {
            bytes += "110001+00000012 32...8+00030770 331.08+01437190 \r\n";
        }
    }
    const std::string longLine(1 << 20, 'z');  // a 1 MB line drops the rest of its run
    bytes += "?last\n" + longLine + "\n" + longLine + "?\n" + "tail\n";
    ScratchFolder scratch;
    const auto file = scratch.Write("many.tqr", bytes);
    int runs = 0;
    std::size_t largest = 0;
    std::vector<DroppedStretch> dropped;
    CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&](RunLines& lines, int number, bool last) {
        ++runs;
        EXPECT_EQ(number, runs);
        EXPECT_EQ(last, runs == 1002);
        largest = std::max(largest, lines.size());
    };
    callbacks.droppedLines = [&](const DroppedStretch& s) { dropped.push_back(s); };
    EXPECT_EQ(CutRuns(file, callbacks), CutResult::FinalRunHanded);
    EXPECT_EQ(runs, 1002);  // the 1 MB line holding "?" is a marker line
    EXPECT_EQ(largest, 1000u);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].runNumber, 1001);
    EXPECT_EQ(dropped[0].lineNumber, 1000000 + 2);
    EXPECT_EQ(dropped[0].droppedLines, 1);
}

// The report command takes each run packed, and leaves it with the cut
// (which then collects the next run in the same buffers), moves it away, or
// moves it away and puts an earlier run's buffers in its place: every way,
// every run holds the lines the cut by lines gives, read from a file in
// chunks or from memory.
TEST(CutRunsPacked, HandsTheRunsTheLineByLineCutGives) {
    std::string straddling;  // lines and line ends across the 64 KiB chunks
    for (int i = 0; i < 30000; ++i) {
        straddling += (i % 5000 == 0 ? "?" : "") +
                      std::string(static_cast<std::size_t>(i % 9), 'b') + std::to_string(i) +
                      (i % 3 == 0   ? "\r\n"
                       : i % 3 == 1 ? "\r"
                                    : "\n");
    }
    const std::string longMarker = std::string(70000, 'm') + "?" + std::string(10, 'm');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"line ends", "?1\na\r\nb\rc\r\r\nd\n\n?2\re"},
        {"text before the first marker", "x\ny\n?1\na\n"},
        {"no marker", "a\nb"},
        {"dropped long lines", "?1\na\n" + k256 + "\nb\n?2\n" + k255 + "\n" + k256 + "\r\n"},
        {"a line longer than is kept", "?1\na\n" + longMarker + "\nb\n" + std::string(70000, 'z')},
        {"across the read chunks", straddling},
    };
    enum class Consumer { Keeps, MovesAway, PutsBackAnEarlierRun };
    ScratchFolder scratch;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Recorder byLines;
        const CutResult expected = CutRunsFromBytes(bytes, byLines.Callbacks());
        const auto file = scratch.Write("packed.tqr", bytes);
        for (const Consumer consumer :
             {Consumer::Keeps, Consumer::MovesAway, Consumer::PutsBackAnEarlierRun}) {
            std::vector<HandedRun> runs;
            std::vector<std::string> events;
            std::vector<PackedLines> taken;
            CutRunsCallbacks callbacks;
            callbacks.consumePackedRun = [&](PackedLines& lines, int number, bool last) {
                runs.push_back({lines.Unpacked(), number, last});
                events.push_back("run " + std::to_string(number));
                switch (consumer) {
                    case Consumer::Keeps:
                        lines.push_back("changed by the consumer");
                        break;
                    case Consumer::MovesAway:
                        taken.push_back(std::move(lines));
                        break;
                    case Consumer::PutsBackAnEarlierRun:
                        taken.push_back(std::move(lines));
                        if (taken.size() > 1) {
                            lines = std::move(taken[taken.size() - 2]);
                        }
                        break;
                }
            };
            callbacks.droppedLines = [&](const DroppedStretch& s) {
                events.push_back("drop " + std::to_string(s.runNumber));
            };
            EXPECT_EQ(CutRuns(file, callbacks), expected);
            EXPECT_EQ(runs, byLines.runs);
            EXPECT_EQ(events, byLines.events);
        }
    }
}

TEST(PackedLines, HoldsTheLinesOfItsList) {
    const RunLines lines = {"?1", "", "a b", std::string("n\0ul", 4), ""};
    PackedLines packed(lines);
    ASSERT_EQ(packed.size(), lines.size());
    EXPECT_EQ(packed.Unpacked(), lines);
    PackedLines appended;
    for (const std::string& line : lines) {
        appended.push_back(line);
    }
    EXPECT_EQ(appended, packed);
    appended.clear();
    EXPECT_TRUE(appended.empty());
    appended.push_back("x");
    EXPECT_EQ(appended.Unpacked(), RunLines{"x"});
}

}  // namespace
}  // namespace tarvo::intake
