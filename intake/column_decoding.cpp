// Column decoding of reading lines (Formats 1 and 2): values are cut out at
// fixed positions counted from the "32..." distance word, and the line length
// tells the 8-digit form from the 16-digit form.
#include "tarvo/intake/record_syntax.h"

#include <algorithm>

namespace tarvo::intake {
namespace {

// Positions of the fields relative to b, the start of word 1 (b = p - wordLength).
struct FormLayout {
    std::ptrdiff_t wordLength;
    std::ptrdiff_t index;  // 3 characters
    std::ptrdiff_t point, pointLength;
    std::ptrdiff_t distanceUnit, distance;
    std::ptrdiff_t readingUnit, reading;
    std::ptrdiff_t valueLength;  // sign and data field
};

constexpr FormLayout kEightDigit{16, 32, 7, 8, 21, 22, 37, 38, 9};
constexpr FormLayout kSixteenDigit{24, 48, 16, 7, 29, 30, 53, 54, 17};

int DigitAt(std::string_view line, std::ptrdiff_t position) {
    const std::string_view c = TextAt(line, position, 1);
    if (c.empty() || c[0] < '0' || c[0] > '9') {
        return 0;
    }
    return c[0] - '0';
}

ReadingKind KindOfIndex(std::string_view index) {
    if (index == "331") {
        return ReadingKind::B1;
    }
    if (index == "332") {
        return ReadingKind::F1;
    }
    if (index == "335") {
        return ReadingKind::B2;
    }
    return ReadingKind::F2;
}

}  // namespace

namespace {

// The form by the line's length, given where its "32..." word stands.
LineForm FormAt(std::string_view line, std::ptrdiff_t p) {
    const auto length = static_cast<std::ptrdiff_t>(line.size());
    return (length == p + 32 || length == p + 64) ? LineForm::EightDigit : LineForm::SixteenDigit;
}

// Decoding in `form`, the "32..." word standing at p (searched once per line).
DecodedReading DecodeAt(std::string_view line, LineForm form, std::ptrdiff_t p) {
    const FormLayout& at = form == LineForm::EightDigit ? kEightDigit : kSixteenDigit;
    const std::ptrdiff_t b = p - at.wordLength;

    DecodedReading decoded;
    decoded.form = form;
    decoded.kind = KindOfIndex(TextAt(line, b + at.index, 3));
    decoded.pointNumberText = TextAt(line, b + at.point, at.pointLength);
    decoded.distanceText = TextAt(line, b + at.distance, at.valueLength);
    decoded.distanceUnitDigit = DigitAt(line, b + at.distanceUnit);
    decoded.readingText = TextAt(line, b + at.reading, at.valueLength);
    decoded.readingUnitDigit = DigitAt(line, b + at.readingUnit);
    return decoded;
}

}  // namespace

LineForm FormByLength(std::string_view line) {
    return FormAt(line, FindText(line, "32..."));
}

DecodedReading ColumnDecodeReadingLine(std::string_view line) {
    const std::ptrdiff_t p = FindText(line, "32...");
    return DecodeAt(line, FormAt(line, p), p);
}

DecodedReading ColumnDecodeReadingLine(std::string_view line, LineForm form) {
    const std::ptrdiff_t p = FindText(line, "32...");
    return DecodeAt(line, form == LineForm::None ? FormAt(line, p) : form, p);
}

int StationGroupPlace(std::size_t index) {
    if (index < 2) {
        return -1;
    }
    return static_cast<int>((index - 1) % 5);
}

std::size_t CompletedStationGroups(std::size_t lineCount) {
    // The place-4 lines stand at indices 5, 10, 15, ...
    return lineCount == 0 ? 0 : (lineCount - 1) / 5;
}

DecodedReading RecordBookFormRule::Decode(std::string_view line, int place) {
    if (place == 4 && remembered_ != LineForm::None) {
        return ColumnDecodeReadingLine(line, remembered_);
    }
    DecodedReading decoded = ColumnDecodeReadingLine(line);
    if (place == 2 || place == 3) {
        remembered_ = decoded.form;
    }
    return decoded;
}

namespace {

// Whether the line holds "505." or "515.": both end in the first '.' after
// "505" or "515", so only the points are visited (a few per line) instead of
// every '5' of a line of digits, twice.
bool HoldsNoteMark(std::string_view line) {
    for (std::size_t at = line.find('.', 3); at != std::string_view::npos;
         at = line.find('.', at + 1)) {
        if (line[at - 3] == '5' && (line[at - 2] == '0' || line[at - 2] == '1') &&
            line[at - 1] == '5') {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsRecordBookSkippedLine(std::string_view line) {
    return HoldsNoteMark(line);
}

void RemoveRecordBookSkippedLines(std::vector<std::string>& runLines) {
    if (runLines.empty()) {
        return;
    }
    // One pass that keeps the order (erasing line by line would move the
    // rest of the run for every note line). The marker line always stays.
    const auto kept = std::remove_if(runLines.begin() + 1, runLines.end(),
                                     [](const std::string& line) { return HoldsNoteMark(line); });
    runLines.erase(kept, runLines.end());
}

}  // namespace tarvo::intake
