// tarvo-runs: cuts a measurement file into runs and prints what each run
// holds (lines, stations, reading kinds, start and end heights), read with the
// word decoding of the table layout.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "tarvo/intake/record_syntax.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/platform/utf8_program.h"

namespace {

using namespace tarvo::intake;

struct RunSummary {
    int number = 0;
    std::size_t lines = 0;
    int stations = 0;
    int b1 = 0, f1 = 0, b2 = 0, f2 = 0, intermediates = 0;
    LineForm form = LineForm::None;
    std::string startPoint, endPoint, forePoint;
    double divisor = 0.0;       // of the last reading line; 0 until one is read
    double startDivisor = 0.0;  // of the first station, as the table layout scales the start
    double startValue = 0.0, endValue = 0.0;
};

RunSummary Summarise(const RunLines& lines, int number) {
    RunSummary s;
    s.number = number;
    s.lines = lines.size();
    std::vector<std::string> words;
    int count = 0;
    if (lines.size() > 1) {
        SplitWords(lines[1], words, count);
        s.startValue = WordValue(WordByNumber(words, count, 2));
        s.startPoint = PointNumberOfFirstWord(NormaliseLine(WordByNumber(words, count, 1)));
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string line = NormaliseLine(lines[i]);
        const Format3LineKind kind = ClassifyFormat3Line(line);
        if (kind == Format3LineKind::Reading) {
            if (s.form == LineForm::None) {
                s.form = FormByLength(lines[i]);
            }
            count = 0;
            SplitWords(line, words, count);
            if (const UnitDivisor unit = UnitDivisorOfWord(WordByNumber(words, count, 3));
                unit.known) {
                s.divisor = unit.divisor;
            }
            switch (Format3ReadingKindOf(line)) {
                case Format3ReadingKind::B1:
                    ++s.b1;
                    break;
                case Format3ReadingKind::F1:
                    ++s.f1;
                    s.forePoint = PointNumberOfFirstWord(WordByNumber(words, count, 1));
                    break;
                case Format3ReadingKind::B2:
                    ++s.b2;
                    break;
                case Format3ReadingKind::F2:
                    ++s.f2;
                    break;
                case Format3ReadingKind::Intermediate:
                    ++s.intermediates;
                    break;
                case Format3ReadingKind::None:
                    break;
            }
        } else if (kind == Format3LineKind::ClosingHeight) {
            count = 0;
            SplitWords(line, words, count);
            ++s.stations;
            if (s.stations == 1) {
                s.startDivisor = s.divisor;
            }
            if (const int n = FirstWordNumberHolding(words, count, "83..", 10); n != 0) {
                s.endValue = WordValue(words[static_cast<std::size_t>(n) - 1]);
            }
            s.endPoint = s.forePoint;
        }
    }
    return s;
}

std::string Metres(double value, double divisor) {
    // "%.5f" without the C library, whose point follows the locale.
    char text[400];
    const auto end =
        std::to_chars(text, text + sizeof text, value / divisor, std::chars_format::fixed, 5).ptr;
    return std::string(text, end);
}

void Print(const RunSummary& s) {
    std::cout << "测段 " << s.number << "：" << s.lines << " 行，" << s.stations << " 站（B1 "
              << s.b1 << "，F1 " << s.f1 << "，B2 " << s.b2 << "，F2 " << s.f2 << "，中间点 "
              << s.intermediates << "）";
    if (s.form != LineForm::None) {
        std::cout << "，" << (s.form == LineForm::EightDigit ? "8" : "16") << " 位数据";
    }
    if (s.stations > 0 && s.startDivisor > 0 && s.divisor > 0) {
        std::cout << "，起点 " << s.startPoint << " 高程 " << Metres(s.startValue, s.startDivisor)
                  << " m，终点 " << s.endPoint << " 高程 " << Metres(s.endValue, s.divisor) << " m";
    }
    std::cout << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    const tarvo::platform::Utf8Console console;
    tarvo::platform::Utf8Arguments arguments(argc, argv);
    CLI::App app{"Cuts a .tqr measurement file into runs and summarises each run"};
    std::string path;
    app.add_option("file", path, "Measurement file (.tqr)")->required();
    CLI11_PARSE(app, arguments.Count(), arguments.Values());

    int runs = 0;
    int stations = 0;
    CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&](RunLines& lines, int number, bool) {
        const RunSummary summary = Summarise(lines, number);
        Print(summary);
        ++runs;
        stations += summary.stations;
    };
    callbacks.droppedLines = [](const DroppedStretch& d) {
        std::cout << "警告：测段 " << d.runNumber << " 第 " << d.lineNumber
                  << " 行长度达到 256 个字符，自该行起共 " << d.droppedLines
                  << " 行未计入该测段。\n";
    };
    std::cout << "测量文件：" << path << '\n';
    switch (CutRuns(tarvo::platform::PathFromUtf8(path), callbacks)) {
        case CutResult::FileNotOpened:
            std::cerr << "无法打开测量文件：" << path << '\n';
            return 1;
        case CutResult::ReadFailed:
            std::cerr << "读取测量文件时出错，文件未读完：" << path << '\n';
            return 1;
        case CutResult::NoFinalRun:
        case CutResult::FinalRunHanded:
            break;
    }
    if (runs == 0) {
        std::cout << "文件中没有测量记录。\n";
    } else {
        std::cout << "共 " << runs << " 个测段，" << stations << " 站。\n";
    }
    return 0;
}
