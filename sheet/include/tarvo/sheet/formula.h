#pragma once
// The formula language of the engine, as tokens in reverse Polish order (the
// order a .xls token array has), so the file writer and reader map tokens one
// to one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::sheet {

struct CellRef {
    int row = 1, column = 1;  // 1-based
    bool rowAbsolute = false, columnAbsolute = false;
    bool operator==(const CellRef&) const = default;
};

struct AreaRef {
    CellRef first, last;  // normalised: first is top-left
    bool operator==(const AreaRef&) const = default;
};

enum class FormulaFunction : std::uint16_t {
    // Values are the .xls built-in function numbers.
    Count = 0,
    If = 1,
    Sum = 4,
    Average = 5,
    Min = 6,
    Max = 7,
    Round = 27,
    Abs = 24,
};

struct FormulaToken {
    enum class Kind : std::uint8_t {
        Number,
        String,
        Bool,
        Error,
        Missing,  // operands
        Ref,
        Area,
        RefError,
        AreaError,  // references (errors: #REF! after a delete)
        Add,
        Sub,
        Mul,
        Div,
        Pow,
        Concat,
        Lt,
        Le,
        Eq,
        Ge,
        Gt,
        Ne,  // binary operators
        Neg,
        Plus,
        Percent,   // unary operators
        Paren,     // kept so formula text reads back as written
        Function,  // `function` with `argCount` arguments
    };
    Kind kind = Kind::Number;
    double number = 0.0;
    std::string text;  // String operand
    bool boolean = false;
    std::uint8_t error = 0;  // ErrorValue code
    CellRef ref;             // Ref
    AreaRef area;            // Area
    FormulaFunction function = FormulaFunction::Sum;
    std::uint8_t argCount = 0;
    bool operator==(const FormulaToken&) const = default;
};

// Parses formula text ("=SUM(H9:H10)"; the leading '=' is optional). Throws
// SheetError on a syntax error. Reversed areas are normalised (H9:H7 reads
// H7:H9). Operator precedence is the spreadsheet one: negation, %, ^, * /,
// + -, &, comparisons; ^ is left-associative and -2^2 is 4. Written
// parentheses become Paren tokens, so FormulaText gives the text back.
std::vector<FormulaToken> ParseFormula(std::string_view text);

// The area spanned by two corners, first top-left (each coordinate keeps its
// own '$' flag).
AreaRef NormalisedArea(const CellRef& a, const CellRef& b);

// Formula text with its leading '=' ("=SUM(H9:H10)"). Parentheses are added
// where the token order needs them and no Paren token is present.
std::string FormulaText(const std::vector<FormulaToken>& tokens);

// "A1"-style address text of a reference, with '$' where absolute.
std::string AddressText(const CellRef& ref);

}  // namespace tarvo::sheet
