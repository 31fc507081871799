#pragma once
// Hand-made measurement lines for the Format 3 tests (8-digit and 16-digit
// forms), built word by word so each fixture says what it holds.
#include <initializer_list>
#include <string>

namespace tarvo::format3_test {

// A word: five characters of index block, unit digit, sign, data field.
inline std::string Word(const std::string& indexBlock, char unit, char sign,
                        const std::string& data) {
    return indexBlock + unit + sign + data;
}

// Words joined by blanks, with the blank after the last word.
inline std::string Line(std::initializer_list<std::string> words, bool trailingBlank = true) {
    std::string line;
    for (const auto& w : words) {
        if (!line.empty()) {
            line += ' ';
        }
        line += w;
    }
    return trailingBlank ? line + ' ' : line;
}

// Word 1 of a line: the point number in its data field.
inline std::string PointWord(const std::string& point8) {
    return Word("kkkkk", 'k', '+', point8);
}

inline std::string MarkerLine() {
    return Line({Word("41000", '0', '+', "?......2")});
}

inline std::string StartLine(const std::string& height8, char unit = '8', char sign = '+') {
    return Line({PointWord("00000012"), Word("83..0", unit, sign, height8)});
}

// A reading line: kind index such as "331.", point number, reading data.
inline std::string ReadingLine(const std::string& kind, const std::string& point8,
                               const std::string& data8, char unit = '8', char sign = '+') {
    return Line({PointWord(point8), Word("32...", '8', '+', "00030770"),
                 Word(kind + "0", unit, sign, data8)});
}

inline std::string ClosingLine(const std::string& height8, char unit = '8', char sign = '+') {
    return Line({PointWord("00000000"), Word("573.0", unit, '+', "00000000"),
                 Word("83..0", unit, sign, height8)});
}

inline std::string IntermediateHeightLine(const std::string& height8, char unit = '8',
                                          char sign = '+') {
    return Line({PointWord("00000000"), Word("83..0", unit, sign, height8)});
}

inline std::string IgnoredHeightLine() {
    return Line({PointWord("00000000"), Word("83..0", '8', '+', "00999990"),
                 Word("374.0", '8', '+', "00000001")});
}

}  // namespace tarvo::format3_test
