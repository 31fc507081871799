#pragma once
// The measurement record syntax of a .tqr file: text helpers, the column
// decoding of reading lines (Formats 1 and 2) and the word decoding helpers
// (Format 3). Pure functions and small value types; no I/O.
//
// Positions count characters from 0. Word numbers in the layout descriptions
// ("word 1", "word 2", "word 3") count from 1; SplitWords stores entries from
// index 0. Helpers that take a word number say so in their name (WordNumber).
//
// No decoder rejects a malformed line: a position before the start of a line
// reads as position 0, a range past its end is cut at the end, a missing
// character reads as absent. Nothing here reads outside a string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::intake {

// ---- Text helpers ----

// Splits at single blanks. An empty text leaves `words` and `count` untouched.
// Two blanks in a row give an empty word, a trailing blank a final empty word.
// The list grows when the text has more words than it holds; entries past the
// new count keep the words of an earlier text (their storage is reused), so
// readers go through `count`: WordByNumber and FirstWordNumberHolding do.
void SplitWords(std::string_view text, std::vector<std::string>& words, int& count);

// Word `wordNumber` (counted from 1) of the last split, whose word count is
// `count`; "" for a word the text did not have (never a stale entry).
std::string_view WordByNumber(const std::vector<std::string>& words, int count, int wordNumber);

// Number (from 1) of the first of words 1 .. min(count, lastWordNumber) that
// holds `text`; 0 when none does.
int FirstWordNumberHolding(const std::vector<std::string>& words, int count, std::string_view text,
                           int lastWordNumber);

// Text from its first character that is not '0'; "" for "" or all zeros.
// Only '0' is removed, never blanks or other characters.
std::string StripLeadingZeros(std::string_view text);

// Position of the first occurrence of `text` in `line`, or -1.
std::ptrdiff_t FindText(std::string_view line, std::string_view text);
inline bool Holds(std::string_view line, std::string_view text) {
    return line.find(text) != std::string_view::npos;
}

// `count` characters from `position`: a negative position reads from 0, a range
// past the end is cut at the end ("" when the position is past the end).
std::string_view TextAt(std::string_view line, std::ptrdiff_t position, std::ptrdiff_t count);

// ---- Column decoding (Formats 1 and 2) ----

enum class ReadingKind { B1, F1, B2, F2 };
enum class LineForm { None, EightDigit, SixteenDigit };

struct DecodedReading {
    ReadingKind kind = ReadingKind::F2;
    std::string pointNumberText;  // 8 characters (8-digit form) or 7 (16-digit form)
    std::string distanceText;     // sign and data field: 9 or 17 characters
    std::string readingText;      // sign and data field: 9 or 17 characters
    int distanceUnitDigit = 0;    // a character that is not a digit reads as 0
    int readingUnitDigit = 0;
    LineForm form = LineForm::None;  // the form the line was decoded in
};

// The form a reading line has by its own length: 8-digit when the length is
// p + 32 or p + 64 with p = FindText(line, "32..."), else 16-digit.
LineForm FormByLength(std::string_view line);

// Column decoding in the form the line's own length gives (Format 2, and the
// first three reading lines of a Format 1 group).
DecodedReading ColumnDecodeReadingLine(std::string_view line);
// Column decoding in a given form, without testing the line's length (the
// fourth reading line of a Format 1 group, in the form of the third).
// LineForm::None decodes by length.
DecodedReading ColumnDecodeReadingLine(std::string_view line, LineForm form);

// Place of RunLines[index] in its station line group: 1 to 4 for the reading
// lines, 0 for the group's fifth (closing) line, -1 for RunLines[0] and [1].
int StationGroupPlace(std::size_t index);

// Station line groups completed by the first `lineCount` lines of a run (a
// group completes at its place-4 line), without decoding them.
std::size_t CompletedStationGroups(std::size_t lineCount);

// Format 1's rule of the remembered form inside a station line group: places
// 1, 2 and 3 decide the form by their own length (2 and 3 remember it), place 4
// is decoded in the remembered form without testing its own length.
class RecordBookFormRule {
  public:
    DecodedReading Decode(std::string_view line, int place);
    LineForm remembered() const { return remembered_; }

  private:
    LineForm remembered_ = LineForm::None;
};

// Format 1 removes every line holding "505." or "515." from RunLines[1] on
// (examined from the last line down; RunLines[0] is never removed).
void RemoveRecordBookSkippedLines(std::vector<std::string>& runLines);
// Whether a line is one of those.
bool IsRecordBookSkippedLine(std::string_view line);

// Format 2 ends a run's decoding at the first line from RunLines[2] on that
// holds "515...".
inline bool HoldsCwStopMark(std::string_view line) {
    return Holds(line, "515...");
}

// Optional sign then digits up to the first non-digit, as a 64-bit integer
// (data fields of 16 digits can exceed 32 bits). No digits reads as 0; a value
// beyond the 64-bit range saturates.
std::int64_t ParseDataInteger(std::string_view text);

// Factor of a unit digit: 0 -> 0.001, 6 -> 0.0001, 8 -> 0.00001; `known` is
// false (factor 0) for any other digit.
struct UnitFactor {
    bool known = false;
    double factor = 0.0;
};
UnitFactor UnitFactorOf(int unitDigit);

// Four distances and four readings of a station, converted to metres.
struct ConvertedStation {
    double B1 = 0, F1 = 0, B2 = 0, F2 = 0;
    double distB1 = 0, distF1 = 0, distB2 = 0, distF2 = 0;
};

// The four reading slots of the station being collected; a slot keeps its
// texts until a later line of its kind overwrites it (empty at the start).
struct ReadingSlots {
    DecodedReading b1, f1, b2, f2;
    int lastDistanceUnitDigit = 0;  // of the last decoded reading line
    int lastReadingUnitDigit = 0;
    void Store(const DecodedReading& reading);  // into the slot of its kind; updates unit digits
    const DecodedReading& SlotOf(ReadingKind kind) const;
};

// Converts the slots' texts with the last line's unit digits. Distances (and
// separately readings) with an unrecognised unit digit keep `previous`'s.
ConvertedStation ConvertStation(const ReadingSlots& slots, const ConvertedStation& previous);

// Format 1's walk of a run's station line groups, once its skipped lines are
// removed (RemoveRecordBookSkippedLines): from RunLines[2] on, each reading
// line is decoded by RecordBookFormRule and stored in `slots`; at the place-4
// line of each group `onGroup()` is called, the group's readings in `slots`,
// before the next line is read. A group cut off by the end of the run is not
// handed over.
// `runLines` is a RunLines or a PackedLines: anything whose lines index as
// texts.
template <class Lines, class OnGroup>
void WalkRecordBookGroups(const Lines& runLines, ReadingSlots& slots, OnGroup&& onGroup) {
    RecordBookFormRule form;
    for (std::size_t i = 2; i < runLines.size(); ++i) {
        const int place = StationGroupPlace(i);
        if (place == 0) {
            continue;  // the group's closing line is not read
        }
        slots.Store(form.Decode(runLines[i], place));
        if (place == 4) {
            onGroup();
        }
    }
}

// ---- Format 3 word decoding ----

// "+00000000" -> "+", then "-00000000" -> "-", then every '*' deleted; each a
// single left-to-right pass over non-overlapping occurrences.
std::string NormaliseLine(std::string_view line);

// Characters from position 7 of the word read as a non-negative decimal
// number (digits, at most one '.'; the sign at position 6 is ignored); stops at
// the first character that cannot belong to it. No digits read as 0.
double WordValue(std::string_view word);

// Decimal value of a data text (the characters from position 7 of a word), as
// WordValue reads it: WordValue(w) == DataTextValue(WordDataText(w)).
double DataTextValue(std::string_view dataText);

// The sign at position 6 of a word: -1 for '-', otherwise +1.
int WordSign(std::string_view word);

// Data text of a word: characters from position 7 to the end ("" if shorter).
std::string WordDataText(std::string_view word);

enum class Format3LineKind { Marker, Reading, Height, IgnoredHeight, ClosingHeight, Other };
// Classification of a normalised line, in this order: "?" marker; "32.."
// reading; "83.." height (with "374." ignored, else with "573." a station
// closing line, else an intermediate height line); else Other.
Format3LineKind ClassifyFormat3Line(std::string_view normalisedLine);

enum class Format3ReadingKind { B1, F1, B2, F2, Intermediate, None };
// First of "331.", "332.", "335.", "336.", "333." the normalised line holds.
Format3ReadingKind Format3ReadingKindOf(std::string_view normalisedLine);

// Divisor selected by the character at position 5 of a word (word 3 of a
// reading line): '0' 1000, '6' 10000, '8' 100000; `known` false otherwise.
struct UnitDivisor {
    bool known = false;
    double divisor = 0.0;
};
UnitDivisor UnitDivisorOfWord(std::string_view word);

// Point number of a reading line from its first word: characters from
// position 8 to the end, through StripLeadingZeros.
std::string PointNumberOfFirstWord(std::string_view word1);

}  // namespace tarvo::intake
