#include "formula_decoder.h"

#include <cmath>
#include <utility>

#include "../byte_reader.h"
#include "../read_failure.h"
#include "tarvo/sheet/model.h"
#include "unicode_text.h"

namespace tarvo::sheet::xls::biff::reading {
namespace {

struct Unsupported {};

struct FunctionShape {
    FormulaFunction function;
    int minArgs, maxArgs;
};

std::optional<FunctionShape> KnownFunction(std::uint16_t number) {
    switch (number) {
        case 0:
            return FunctionShape{FormulaFunction::Count, 0, 255};
        case 1:
            return FunctionShape{FormulaFunction::If, 2, 3};
        case 4:
            return FunctionShape{FormulaFunction::Sum, 0, 255};
        case 5:
            return FunctionShape{FormulaFunction::Average, 1, 255};
        case 6:
            return FunctionShape{FormulaFunction::Min, 1, 255};
        case 7:
            return FunctionShape{FormulaFunction::Max, 1, 255};
        case 24:
            return FunctionShape{FormulaFunction::Abs, 1, 1};
        case 27:
            return FunctionShape{FormulaFunction::Round, 2, 2};
        default:
            return std::nullopt;
    }
}

// A cell reference field pair: row, then column with its two relative flags.
CellRef RefOf(std::uint16_t rw, std::uint16_t colField, bool offsets, int baseRow, int baseCol) {
    const bool colRelative = (colField & 0x4000) != 0;
    const bool rowRelative = (colField & 0x8000) != 0;
    int row = rw;
    int col = colField & 0x3FFF;
    if (offsets) {
        // Shared formulas store relative parts as offsets from their cell,
        // wrapping round the grid.
        if (rowRelative)
            row = (baseRow + static_cast<std::int16_t>(rw)) & 0xFFFF;
        if (colRelative)
            col = (baseCol + static_cast<std::int8_t>(colField & 0xFF)) & 0xFF;
    }
    if (col > 255)
        throw Unsupported{};
    CellRef r;
    r.row = row + 1;
    r.column = col + 1;
    r.rowAbsolute = !rowRelative;
    r.columnAbsolute = !colRelative;
    return r;
}

AreaRef Normalised(CellRef a, CellRef b) {
    if (a.row > b.row) {
        std::swap(a.row, b.row);
        std::swap(a.rowAbsolute, b.rowAbsolute);
    }
    if (a.column > b.column) {
        std::swap(a.column, b.column);
        std::swap(a.columnAbsolute, b.columnAbsolute);
    }
    return AreaRef{a, b};
}

bool IsErrorCode(std::uint8_t code) {
    switch (static_cast<ErrorValue>(code)) {
        case ErrorValue::Null:
        case ErrorValue::Div0:
        case ErrorValue::Value:
        case ErrorValue::Ref:
        case ErrorValue::Name:
        case ErrorValue::Num:
        case ErrorValue::NA:
            return true;
    }
    return false;
}

FormulaToken Simple(FormulaToken::Kind kind) {
    FormulaToken t;
    t.kind = kind;
    return t;
}

FormulaToken FunctionToken(const FunctionShape& shape, int args) {
    if (args < shape.minArgs || args > shape.maxArgs)
        throw Unsupported{};
    FormulaToken t;
    t.kind = FormulaToken::Kind::Function;
    t.function = shape.function;
    t.argCount = static_cast<std::uint8_t>(args);
    return t;
}

// Checks that the tokens form one expression: each operator finds its operands.
bool WellFormed(const std::vector<FormulaToken>& tokens) {
    using K = FormulaToken::Kind;
    long depth = 0;
    for (const auto& t : tokens) {
        switch (t.kind) {
            case K::Number:
            case K::String:
            case K::Bool:
            case K::Error:
            case K::Missing:
            case K::Ref:
            case K::Area:
            case K::RefError:
            case K::AreaError:
                ++depth;
                break;
            case K::Neg:
            case K::Plus:
            case K::Percent:
            case K::Paren:
                if (depth < 1)
                    return false;
                break;
            case K::Function:
                if (depth < t.argCount)
                    return false;
                depth += 1 - t.argCount;
                break;
            default:  // binary operators
                if (depth < 2)
                    return false;
                --depth;
                break;
        }
    }
    return depth == 1;
}

// Operators, parentheses and a missing argument; false for other tokens.
bool DecodeOperator(std::uint8_t ptg, std::vector<FormulaToken>& out) {
    using K = FormulaToken::Kind;
    if (ptg >= 0x03 && ptg <= 0x0E) {
        static constexpr K kBinary[] = {K::Add, K::Sub, K::Mul, K::Div, K::Pow, K::Concat,
                                        K::Lt,  K::Le,  K::Eq,  K::Ge,  K::Gt,  K::Ne};
        out.push_back(Simple(kBinary[ptg - 0x03]));
        return true;
    }
    switch (ptg) {
        case 0x12:
            out.push_back(Simple(K::Plus));
            return true;
        case 0x13:
            out.push_back(Simple(K::Neg));
            return true;
        case 0x14:
            out.push_back(Simple(K::Percent));
            return true;
        case 0x15:
            out.push_back(Simple(K::Paren));
            return true;
        case 0x16:
            out.push_back(Simple(K::Missing));
            return true;
        default:
            return false;
    }
}

// The attribute token: layout and evaluation hints, of which only the SUM of
// one argument is a token of its own.
void DecodeAttribute(ByteReader& in, std::vector<FormulaToken>& out) {
    std::uint8_t kind = in.U8();
    std::uint16_t data = in.U16();
    if (kind & 0x04)
        throw Unsupported{};  // CHOOSE jump table
    if (kind & 0x10) {        // SUM of one argument
        out.push_back(FunctionToken(*KnownFunction(4), 1));
    }
    (void)data;
}

// Texts, errors, booleans and numbers; false for other tokens.
bool DecodeConstant(std::uint8_t ptg, ByteReader& in, std::vector<FormulaToken>& out) {
    using K = FormulaToken::Kind;
    switch (ptg) {
        case 0x17: {
            FormulaToken t = Simple(K::String);
            t.text = ReadString8(in);
            out.push_back(std::move(t));
            return true;
        }
        case 0x1C: {
            FormulaToken t = Simple(K::Error);
            t.error = in.U8();
            if (!IsErrorCode(t.error))
                throw Unsupported{};  // the model knows the seven errors only
            out.push_back(t);
            return true;
        }
        case 0x1D: {
            FormulaToken t = Simple(K::Bool);
            t.boolean = in.U8() != 0;
            out.push_back(t);
            return true;
        }
        case 0x1E: {
            FormulaToken t = Simple(K::Number);
            t.number = in.U16();
            out.push_back(t);
            return true;
        }
        case 0x1F: {
            FormulaToken t = Simple(K::Number);
            t.number = in.F64();
            if (!std::isfinite(t.number))
                throw Unsupported{};  // no formula text can spell it
            out.push_back(t);
            return true;
        }
        default:
            return false;
    }
}

// Tokens below 0x20, which have no class; false for any other token.
bool DecodeUnclassedToken(std::uint8_t ptg, ByteReader& in, std::vector<FormulaToken>& out) {
    if (ptg == 0x19) {
        DecodeAttribute(in, out);
        return true;
    }
    return DecodeOperator(ptg, out) || DecodeConstant(ptg, in, out);
}

// Functions and references (tokens 0x20 to 0x7F, in reference, value or
// array class), relative ones taken from the cell at `row`, `column`.
void DecodeFunctionOrReference(std::uint8_t ptg, ByteReader& in, int row, int column,
                               std::vector<FormulaToken>& out) {
    using K = FormulaToken::Kind;
    if (ptg < 0x20 || ptg >= 0x80)
        throw Unsupported{};
    switch (0x20 | (ptg & 0x1F)) {  // the same token in reference, value or array class
        case 0x21: {
            auto shape = KnownFunction(in.U16());
            if (!shape || shape->minArgs != shape->maxArgs)
                throw Unsupported{};
            out.push_back(FunctionToken(*shape, shape->minArgs));
            break;
        }
        case 0x22: {
            int args = in.U8() & 0x7F;
            std::uint16_t number = in.U16();
            auto shape = (number & 0x8000) ? std::nullopt : KnownFunction(number);
            if (!shape)
                throw Unsupported{};
            out.push_back(FunctionToken(*shape, args));
            break;
        }
        case 0x24:
        case 0x2C: {
            FormulaToken t = Simple(K::Ref);
            std::uint16_t rw = in.U16();
            std::uint16_t col = in.U16();
            t.ref = RefOf(rw, col, (ptg & 0x1F) == 0x0C, row, column);
            out.push_back(t);
            break;
        }
        case 0x25:
        case 0x2D: {
            FormulaToken t = Simple(K::Area);
            std::uint16_t rw1 = in.U16(), rw2 = in.U16();
            std::uint16_t col1 = in.U16(), col2 = in.U16();
            const bool offsets = (ptg & 0x1F) == 0x0D;
            t.area = Normalised(RefOf(rw1, col1, offsets, row, column),
                                RefOf(rw2, col2, offsets, row, column));
            out.push_back(t);
            break;
        }
        case 0x2A:
            in.Skip(4);
            out.push_back(Simple(K::RefError));
            break;
        case 0x2B:
            in.Skip(8);
            out.push_back(Simple(K::AreaError));
            break;
        default:
            throw Unsupported{};
    }
}

DecodedFormula UnsupportedFormula() {
    DecodedFormula out;
    out.status = DecodedFormula::Status::Unsupported;
    return out;
}

}  // namespace

DecodedFormula DecodeFormula(std::span<const std::uint8_t> rgce, int row, int column) {
    DecodedFormula out;
    ByteReader in(rgce, "公式");
    try {
        while (!in.AtEnd()) {
            std::uint8_t ptg = in.U8();
            if (ptg == 0x01 || ptg == 0x02) {  // the formula lives in SHRFMLA, ARRAY or TABLE
                if (!out.tokens.empty() || ptg == 0x02)
                    throw Unsupported{};
                out.baseRow = in.U16();
                out.baseColumn = in.U16();
                out.status = DecodedFormula::Status::SharedOrArray;
                return out;
            }
            if (!DecodeUnclassedToken(ptg, in, out.tokens))
                DecodeFunctionOrReference(ptg, in, row, column, out.tokens);
        }
    } catch (const Unsupported&) {
        return UnsupportedFormula();
    } catch (const ReadFailure&) {
        // A token that runs past its array: the formula is unreadable, but
        // the cached result still stands.
        return UnsupportedFormula();
    }
    if (!WellFormed(out.tokens))
        return UnsupportedFormula();
    out.status = DecodedFormula::Status::Ok;
    return out;
}

}  // namespace tarvo::sheet::xls::biff::reading
