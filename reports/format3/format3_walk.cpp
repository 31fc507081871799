#include "tarvo/reports/format3/format3_walk.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "tarvo/intake/record_syntax.h"

namespace tarvo::reports::format3 {
namespace {

namespace in = tarvo::intake;

// Splits a line into the word list. Words past the tenth are not kept, and a
// word the line does not have reads as empty rather than as a word of an
// earlier line.
void SplitIntoWordList(std::string_view line, std::vector<std::string>& words) {
    // SplitWords overwrites the first words in place (their storage is
    // reused from line to line); what the line does not have is cut off.
    int count = 0;
    in::SplitWords(line, words, count);
    count = std::clamp(count, 0, std::min(kWordListSize, static_cast<int>(words.size())));
    words.resize(static_cast<std::size_t>(count));
}

// Word n of the list, counted from 1; empty when the line had fewer words.
std::string_view Word(const Format3RunState& state, int n) {
    const auto index = static_cast<std::size_t>(n - 1);
    return index < state.words.size() ? std::string_view(state.words[index]) : std::string_view();
}

// The value of a word with the sign of its sign position.
double SignedWordValue(std::string_view word) {
    return in::WordSign(word) * in::WordValue(word);
}

DataText DataTextOf(std::string_view word) {
    return DataText{in::WordDataText(word), SignedWordValue(word)};
}

// Over a RunLines or a PackedLines: anything whose lines index as texts.
template <class Lines>
class Walk {
  public:
    Walk(const Lines& lines, RowSink& sink) : lines_(lines), sink_(&sink) {}
    // A walk that only counts the row pairs: the same lines are classified
    // and skipped, nothing is decoded or written.
    explicit Walk(const Lines& lines) : lines_(lines), sink_(nullptr) {}

    void Run() {
        // The count is taken anew before each line.
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string line = in::NormaliseLine(lines_[i]);
            const in::Format3LineKind kind = in::ClassifyFormat3Line(line);
            switch (kind) {
                case in::Format3LineKind::Marker:
                    i = sink_ != nullptr ? OnMarker(i) : LastLineOfMarker(i);
                    break;
                case in::Format3LineKind::Reading:
                    if (sink_ != nullptr) {
                        OnReading(line);
                    }
                    break;
                case in::Format3LineKind::Height:
                case in::Format3LineKind::ClosingHeight:
                    if (sink_ != nullptr) {
                        OnHeight(line, kind == in::Format3LineKind::ClosingHeight);
                    } else {
                        ++rowPairs_;
                    }
                    break;
                case in::Format3LineKind::IgnoredHeight:
                case in::Format3LineKind::Other:
                    break;
            }
        }
    }

    int RowPairs() const { return rowPairs_; }

  private:
    // The marker line and the start point line after it, if there is one.
    std::size_t LastLineOfMarker(std::size_t markerIndex) const {
        return markerIndex + 1 < lines_.size() ? markerIndex + 1 : markerIndex;
    }

    // Resets the counters and reads the start point line that follows the
    // marker; returns the index of the last line consumed.
    std::size_t OnMarker(std::size_t markerIndex) {
        state_.stationCount = 0;
        state_.currentRow = kFirstPointRow;
        state_.backRowOffset = 1;
        const std::size_t startIndex = LastLineOfMarker(markerIndex);
        if (startIndex == markerIndex) {
            state_.startHeightValue.reset();  // the marker ends the lines: no start point
            return markerIndex;
        }
        // The start point line is split as it stands, without normalising.
        SplitIntoWordList(lines_[startIndex], state_.words);
        const std::string_view heightWord = Word(state_, 2);
        state_.startHeightValue = SignedWordValue(heightWord);
        // Until a reading line gives one, values are scaled by the start
        // height's own unit digit.
        if (const auto unit = in::UnitDivisorOfWord(heightWord); unit.known) {
            state_.divisor = unit.divisor;
        }
        return startIndex;
    }

    void OnReading(const std::string& line) {
        SplitIntoWordList(line, state_.words);
        const std::string_view readingWord = Word(state_, 3);
        if (const auto unit = in::UnitDivisorOfWord(readingWord); unit.known) {
            state_.divisor = unit.divisor;
        }
        const std::string_view pointWord = Word(state_, 1);
        switch (in::Format3ReadingKindOf(line)) {
            case in::Format3ReadingKind::B1:
                state_.b1Text = DataTextOf(readingWord);
                state_.backPointNumber = in::PointNumberOfFirstWord(pointWord);
                state_.b2Text = DataText{};
                break;
            case in::Format3ReadingKind::F1:
                state_.f1Text = DataTextOf(readingWord);
                state_.forePointNumber = in::PointNumberOfFirstWord(pointWord);
                state_.f2Text = DataText{};
                break;
            case in::Format3ReadingKind::B2:
                state_.b2Text = DataTextOf(readingWord);
                break;
            case in::Format3ReadingKind::F2:
                state_.f2Text = DataTextOf(readingWord);
                break;
            case in::Format3ReadingKind::Intermediate:
                state_.intermediateText = DataTextOf(readingWord);
                state_.forePointNumber = in::PointNumberOfFirstWord(pointWord);
                ++state_.backRowOffset;
                break;
            case in::Format3ReadingKind::None:
                break;  // the line only sets the unit
        }
    }

    void OnHeight(const std::string& line, bool closesStation) {
        sink_->PrepareRowPair(state_.currentRow);
        SplitIntoWordList(line, state_.words);
        const double divisor = state_.divisor;
        // The presence of a second backsight reading decides both means.
        if (state_.b2Text.Empty()) {
            state_.meanBack = state_.b1Text.signedValue / divisor;
            state_.meanFore = state_.f1Text.signedValue / divisor;
        } else {
            state_.meanBack =
                (state_.b1Text.signedValue + state_.b2Text.signedValue) / (2.0 * divisor);
            state_.meanFore =
                (state_.f1Text.signedValue + state_.f2Text.signedValue) / (2.0 * divisor);
        }
        if (closesStation) {
            CloseStation();
        } else {
            RecordIntermediatePoint();
        }
        state_.currentRow += 2;
    }

    void CloseStation() {
        const int r = state_.currentRow;
        // The back point's pair; never above the start point's, even when
        // intermediate readings came without their height lines.
        const int rb = std::max(r - 2 * state_.backRowOffset, kStartPointRow);
        const double divisor = state_.divisor;

        ++state_.stationCount;
        state_.stationNumberText = std::to_string(state_.stationCount);
        Put(r, kStationColumn, state_.stationNumberText);
        state_.heightDifference = state_.meanBack - state_.meanFore;
        const int heightWord = in::FirstWordNumberHolding(
            state_.words, static_cast<int>(state_.words.size()), "83..", kWordListSize);
        if (heightWord != 0) {
            state_.pointHeight = SignedWordValue(Word(state_, heightWord)) / divisor;
        }
        Put(rb, kPointColumn, state_.backPointNumber);
        Put(rb, kBackReadingColumn, FormatMetres(state_.b1Text.signedValue / divisor));
        Put(rb + 1, kBackReadingColumn, FormatMetres(state_.b2Text.signedValue / divisor));
        if (!state_.b2Text.Empty()) {
            Put(rb, kBackMeanColumn, FormatMetres(state_.meanBack));
        }
        Put(r, kPointColumn, state_.forePointNumber);
        Put(r, kForeReadingColumn, FormatMetres(state_.f1Text.signedValue / divisor));
        Put(r + 1, kForeReadingColumn, FormatMetres(state_.f2Text.signedValue / divisor));
        if (!state_.f2Text.Empty()) {
            Put(r, kForeMeanColumn, FormatMetres(state_.meanFore));
        }
        Put(r, kHeightDiffColumn, FormatMetres(state_.heightDifference));
        Put(r, kHeightColumn, FormatMetres(state_.pointHeight));
        if (state_.stationCount == 1 && state_.startHeightValue) {
            // The start point's height, scaled like the first station.
            Put(rb, kHeightColumn, FormatMetres(*state_.startHeightValue / divisor));
        }
        state_.backRowOffset = 1;
    }

    void RecordIntermediatePoint() {
        const int r = state_.currentRow;
        const double divisor = state_.divisor;
        const double reading = state_.intermediateText.signedValue / divisor;
        state_.heightDifference = state_.meanBack - reading;
        state_.pointHeight = SignedWordValue(Word(state_, 2)) / divisor;
        Put(r, kStationColumn, state_.stationNumberText);
        Put(r, kPointColumn, state_.forePointNumber);
        Put(r, kIntermediateColumn, FormatMetres(reading));
        Put(r, kHeightDiffColumn, FormatMetres(state_.heightDifference));
        Put(r, kHeightColumn, FormatMetres(state_.pointHeight));
        // backRowOffset stays: the closing line finds its back point above
        // every intermediate point of the station.
    }

    void Put(int row, int column, const std::string& text) { sink_->PutCell(row, column, text); }

    const Lines& lines_;
    RowSink* sink_;  // null: only counting
    Format3RunState state_;
    int rowPairs_ = 0;
};

}  // namespace

void WalkFormat3Run(const intake::RunLines& lines, RowSink& sink) {
    Walk(lines, sink).Run();
}

void WalkFormat3Run(const intake::PackedLines& lines, RowSink& sink) {
    Walk(lines, sink).Run();
}

int CountFormat3RowPairs(const intake::RunLines& lines) {
    Walk counting(lines);
    counting.Run();
    return counting.RowPairs();
}

int CountFormat3RowPairs(const intake::PackedLines& lines) {
    Walk counting(lines);
    counting.Run();
    return counting.RowPairs();
}

std::string FormatMetres(double value) {
    char buffer[512];  // room for the widest double in fixed notation
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
    std::string text(buffer, result.ptr);
    // Locale-independent "%.5f"; a negative value that rounds to zero, or -0
    // itself, shows no sign.
    if (text == "-0.00000") {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace tarvo::reports::format3
