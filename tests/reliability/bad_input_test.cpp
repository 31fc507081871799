// Bad measurement files through tarvoreport-cli in all three layouts. Each
// must end in a defined way: a report our own reader reads back, or a clear
// (Chinese) message, never a crash, a hang or unbounded memory. The tool runs
// under a CPU-time limit (prlimit) and a generous wall-clock guard against a
// blocked read (timeout), and /usr/bin/time measures its peak memory; no time
// is asserted. The files are made here, at test time, into
// a folder whose name holds Chinese characters and blanks.
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>

#include "fault_support.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::testing {
namespace {

// Peak memory a conversion may use. One run is held at a time; the biggest
// file here (a million lines in one run) stays far below this even with the
// sanitizers' shadow memory.
constexpr long kMaxResidentKilobytes = 1536 * 1024;
constexpr int kCpuSecondsPerConversion = 240;
// A conversion blocked without using the processor (a pipe that never
// delivers) is ended after this long; the test then fails on the signal.
constexpr int kWallSecondsPerConversion = 600;

std::string Survey(tools::DigitForm form, int runs = 2, int stations = 6) {
    tools::GeneratorOptions options;
    options.seed = 5;
    options.runs = runs;
    options.stationsPerRun = stations;
    options.form = form;
    return tools::GenerateTqrText(options, "\r\n");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));  // keeps the CR
        start = end + 1;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::uint32_t NextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Each bad input, by name: its content, written in one go.
using Maker = std::function<void(std::ofstream&)>;

struct BadInput {
    const char* name;
    Maker make;
    const char* mustSay = nullptr;  // a text one of the layouts' messages must hold
};

// The word index `index` in every line replaced by digits of the same length,
// so the lines keep their form and only that word is no longer recognised.
Maker WithoutIndex(const std::string& index) {
    return [index](std::ofstream& out) {
        std::string text = Survey(tools::DigitForm::Eight);
        ReplaceAll(text, index, std::string(index.size(), index == "?" ? '!' : '9'));
        out << text;
    };
}

const BadInput kInputs[] = {
    {"empty", [](std::ofstream&) {}},
    {"binary-garbage",
     [](std::ofstream& out) {
         std::uint32_t state = 1;
         std::string bytes(64 * 1024, '\0');
         for (char& c : bytes) {
             c = static_cast<char>(NextRandom(state));
         }
         out << bytes;
     }},
    {"utf16-text",
     [](std::ofstream& out) {
         out << "\xFF\xFE";  // little-endian byte order mark
         for (char c : Survey(tools::DigitForm::Eight)) {
             out << c << '\0';
         }
     }},
    {"megabyte-line",
     [](std::ofstream& out) {
         std::vector<std::string> lines = Lines(Survey(tools::DigitForm::Eight));
         lines.insert(lines.begin() + 9, std::string(1024 * 1024, '7'));
         out << Join(lines);
     },
     "长达256个字符以上"},
    {"million-lines-without-marker",
     [](std::ofstream& out) {
         const std::vector<std::string> lines = Lines(Survey(tools::DigitForm::Eight, 1, 20));
         for (int n = 0; n < 1000000; ++n) {
             out << lines[2 + n % 100] << '\n';  // station lines only, never the marker
         }
     }},
    {"only-marker-lines",
     [](std::ofstream& out) {
         for (int n = 0; n < 5; ++n) {
             out << "410001+?......2 \r\n";
         }
     }},
    {"wrong-unit-digits",
     [](std::ofstream& out) {
         std::vector<std::string> lines = Lines(Survey(tools::DigitForm::Eight));
         for (std::size_t n = 0; n < lines.size(); ++n) {
             const std::string digit = n % 2 == 0 ? "5" : "x";
             for (const char* sign : {"+", "-"}) {
                 ReplaceAll(lines[n], std::string(".8") + sign, "." + digit + sign);
                 ReplaceAll(lines[n], std::string("08") + sign, "0" + digit + sign);
             }
         }
         out << Join(lines);
     }},
    {"truncated-words",
     [](std::ofstream& out) {
         std::uint32_t state = 3;
         for (const std::string& line : Lines(Survey(tools::DigitForm::Sixteen))) {
             out << line.substr(0, NextRandom(state) % (line.size() + 1)) << '\n';
         }
     }},
    {"without-distance-32", WithoutIndex("32...")},
    {"without-B1-331", WithoutIndex("331.")},
    {"without-F1-332", WithoutIndex("332.")},
    {"without-B2-335", WithoutIndex("335.")},
    {"without-F2-336", WithoutIndex("336.")},
    {"without-height-83", WithoutIndex("83..")},
    {"without-closing-573", WithoutIndex("573.")},
    {"without-markers", WithoutIndex("?")},
    {"beyond-32-bits",
     [](std::ofstream& out) {
         std::vector<std::string> lines = Lines(Survey(tools::DigitForm::Sixteen));
         for (std::string& line : lines) {
             const std::size_t at = line.find("331.");
             if (at != std::string::npos && at + 7 + 16 <= line.size()) {
                 line.replace(at + 7, 16, "0000005000000000");  // 50000.00000 m, above 2^32
             }
         }
         out << Join(lines);
     },
     "50000"},
    {"good-survey", [](std::ofstream& out) { out << Survey(tools::DigitForm::Eight); },
     "报表生成完毕！"},
};

struct Conversion {
    int exitStatus = -1;  // -1: ended by a signal (a crash or the CPU limit)
    int signal = 0;
    std::string out, err;
    long peakKilobytes = 0;
};

// tarvoreport-cli under /usr/bin/time, timeout and prlimit, started without
// a shell.
Conversion Convert(const fs::path& scratch, const std::vector<std::string>& cliArgs) {
    const fs::path timeFile = scratch / "time.txt";
    std::vector<std::string> args{"-f",
                                  "%M %x",
                                  "-o",
                                  timeFile.string(),
                                  "/usr/bin/timeout",
                                  "--signal=KILL",
                                  std::to_string(kWallSecondsPerConversion),
                                  "/usr/bin/prlimit",
                                  "--cpu=" + std::to_string(kCpuSecondsPerConversion),
                                  "--",
                                  CliPath().string()};
    args.insert(args.end(), cliArgs.begin(), cliArgs.end());
    const test_support::ProgramResult run = test_support::RunProgram("/usr/bin/time", args);
    Conversion result;
    result.out = run.out;
    result.err = run.err;
    // /usr/bin/time writes "Command terminated by signal N" or "Command exited
    // with non-zero status N" before its own line on failure.
    std::istringstream timeText(ReadAll(timeFile));
    std::string line;
    while (std::getline(timeText, line)) {
        if (line.rfind("Command terminated by signal ", 0) == 0) {
            result.signal = std::stoi(line.substr(29));
        } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
            std::istringstream fields(line);
            int status = -1;
            fields >> result.peakKilobytes >> status;
            result.exitStatus = result.signal != 0 ? -1 : status;
        }
    }
    fs::remove(timeFile);
    return result;
}

// Every line the tool printed carries Chinese text: none is an exception's
// own English message passed through.
void ExpectEveryLineIsChinese(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const bool chinese = std::any_of(
            line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        EXPECT_TRUE(line.empty() || chinese) << line;
    }
}

// Reads a report back with our reader; gives every cell's text and number.
std::string ReportCells(const fs::path& path) {
    const std::string bytes = ReadAll(path);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    std::string cells;
    try {
        const sheet::WorkbookModel book = sheet::xls::DecodeWorkbook(data, path.string());
        for (const auto& worksheet : book.sheets) {
            for (const sheet::Row& row : worksheet->rows) {
                for (const sheet::Cell& cell : row.cells) {
                    const sheet::Value cellValue = cell.GetValue();
                    if (const auto* number = std::get_if<double>(&cellValue)) {
                        cells += std::to_string(*number) + "\n";
                    } else if (const auto* text = std::get_if<std::string>(&cellValue)) {
                        cells += *text + "\n";
                    }
                }
            }
        }
    } catch (const sheet::SheetError& error) {
        ADD_FAILURE() << "a report that does not read back: " << error.what();
    }
    return cells;
}

class BadInputs : public ScratchTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, EndInAReportOrAClearMessageInEveryLayout) {
    const BadInput& input = GetParam();
    const fs::path folder = dir_ / "坏 输入";
    fs::create_directories(folder);
    const fs::path file = folder / (std::string("测量 ") + input.name + ".tqr");
    {
        std::ofstream out(file, std::ios::binary);
        input.make(out);
    }
    std::string everything;
    for (const char* format : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("format ") + format);
        const fs::path out = folder / (std::string("报表 ") + format);
        fs::create_directories(out);
        const Conversion result =
            Convert(dir_, {"--format", format, "-o", (out / "报表.xls").string(), file.string()});
        EXPECT_EQ(result.signal, 0) << result.err;
        EXPECT_TRUE(result.exitStatus == 0 || result.exitStatus == 1) << result.exitStatus << "\n"
                                                                      << result.err;
        EXPECT_GT(result.peakKilobytes, 0);
        EXPECT_LT(result.peakKilobytes, kMaxResidentKilobytes);
        ExpectEveryLineIsChinese(result.out);
        ExpectEveryLineIsChinese(result.err);
        EXPECT_FALSE(HoldsTemporaryFile(out));
        const std::vector<std::string> reports = NamesIn(out);
        if (reports.empty()) {
            // Nothing written: the tool must have said why (or, for a file
            // without runs, that there was nothing to write).
            EXPECT_FALSE(result.err.empty() && result.exitStatus != 0) << result.out;
        }
        everything += result.out + result.err;
        for (const std::string& report : reports) {
            EXPECT_NE(result.out.find(report), std::string::npos) << "not announced: " << report;
            everything += ReportCells(out / report);
        }
    }
    if (input.mustSay != nullptr) {
        EXPECT_NE(everything.find(input.mustSay), std::string::npos) << everything.substr(0, 4000);
    }
}

// Paths that are not regular files are refused at once: reading them would
// block the program (a pipe nobody writes to) or never end (/dev/zero).
TEST_F(ScratchTest, NotARegularFileIsRefusedWithoutWaiting) {
    const fs::path pipe = dir_ / "命名 管道.tqr";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const fs::path folder = dir_ / "一个 文件夹.tqr";
    fs::create_directories(folder);
    for (const fs::path& input : {pipe, folder, fs::path("/dev/zero"), fs::path("/dev/urandom")}) {
        for (const char* format : {"1", "2", "3"}) {
            SCOPED_TRACE(input.string() + " format " + format);
            const fs::path out = dir_ / (std::string("报表 ") + format);
            fs::create_directories(out);
            const Conversion result = Convert(dir_, {"--format", format, "--force", "-o",
                                                     (out / "报表.xls").string(), input.string()});
            EXPECT_EQ(result.signal, 0) << result.err;
            EXPECT_EQ(result.exitStatus, 1) << result.err;
            EXPECT_NE(result.err.find("无法读取测量文件“" + input.string() + "”"),
                      std::string::npos)
                << result.err;
            EXPECT_TRUE(NamesIn(out).empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, BadInputs, ::testing::ValuesIn(kInputs), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
}  // namespace tarvo::testing
