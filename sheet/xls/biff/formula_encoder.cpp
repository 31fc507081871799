#include "formula_encoder.h"

#include <cmath>

#include "../byte_writer.h"
#include "biff_string.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_error.h"

namespace tarvo::sheet::xls::biff {
namespace {

using Kind = FormulaToken::Kind;

// Token classes: a reference operand is passed as a reference where a
// function takes ranges (SUM(A1:A3)) and as a value elsewhere (A1+B1).
enum class TokenClass : std::uint8_t { Reference = 0x20, Value = 0x40 };

constexpr std::size_t kMaxFormulaBytes = 8000;

struct Node {
    std::size_t token = 0;
    std::vector<std::size_t> children;  // node indexes, in argument order
};

std::size_t Arity(const FormulaToken& t) {
    switch (t.kind) {
        case Kind::Number:
        case Kind::String:
        case Kind::Bool:
        case Kind::Error:
        case Kind::Missing:
        case Kind::Ref:
        case Kind::Area:
        case Kind::RefError:
        case Kind::AreaError:
            return 0;
        case Kind::Neg:
        case Kind::Plus:
        case Kind::Percent:
        case Kind::Paren:
            return 1;
        case Kind::Function:
            return t.argCount;
        default:
            return 2;
    }
}

std::uint8_t OperatorPtg(Kind k) {
    switch (k) {
        case Kind::Add:
            return 0x03;
        case Kind::Sub:
            return 0x04;
        case Kind::Mul:
            return 0x05;
        case Kind::Div:
            return 0x06;
        case Kind::Pow:
            return 0x07;
        case Kind::Concat:
            return 0x08;
        case Kind::Lt:
            return 0x09;
        case Kind::Le:
            return 0x0A;
        case Kind::Eq:
            return 0x0B;
        case Kind::Ge:
            return 0x0C;
        case Kind::Gt:
            return 0x0D;
        case Kind::Ne:
            return 0x0E;
        case Kind::Plus:
            return 0x12;
        case Kind::Neg:
            return 0x13;
        case Kind::Percent:
            return 0x14;
        case Kind::Paren:
            return 0x15;
        default:
            return 0;
    }
}

// Fixed argument count of a function written as tFunc, or -1 for tFuncVar.
int FixedArgs(FormulaFunction f) {
    switch (f) {
        case FormulaFunction::Abs:
            return 1;
        case FormulaFunction::Round:
            return 2;
        default:
            return -1;
    }
}

// The class each argument of a function takes.
TokenClass ArgumentClass(FormulaFunction f, std::size_t arg) {
    switch (f) {
        case FormulaFunction::Sum:
        case FormulaFunction::Average:
        case FormulaFunction::Min:
        case FormulaFunction::Max:
        case FormulaFunction::Count:
            return TokenClass::Reference;
        case FormulaFunction::If:
            return arg == 0 ? TokenClass::Value : TokenClass::Reference;
        default:
            return TokenClass::Value;
    }
}

std::uint16_t RowField(const CellRef& r) {
    return static_cast<std::uint16_t>(r.row - 1);
}
// Column with its relative flags: bit 14 column relative, bit 15 row relative.
std::uint16_t ColumnField(const CellRef& r) {
    return static_cast<std::uint16_t>((r.column - 1) | (r.columnAbsolute ? 0 : 0x4000) |
                                      (r.rowAbsolute ? 0 : 0x8000));
}

void CheckRef(const CellRef& r) {
    if (r.row < 1 || r.row > kMaxRows || r.column < 1 || r.column > kMaxColumns) {
        throw SheetError("公式中的单元格引用超出工作表范围");
    }
}

class Encoder {
  public:
    explicit Encoder(const std::vector<FormulaToken>& tokens) : tokens_(tokens) {}

    std::vector<std::uint8_t> Run() {
        Emit(BuildTree(), TokenClass::Value);
        if (out_.Size() > kMaxFormulaBytes) {
            throw SheetError("公式过长，无法写入 .xls 文件");
        }
        return out_.Take();
    }

  private:
    // Turns the reverse Polish tokens into a tree of nodes; returns its root.
    std::size_t BuildTree() {
        std::vector<std::size_t> stack;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            const std::size_t arity = Arity(tokens_[i]);
            if (stack.size() < arity) {
                throw SheetError("公式的记号序列不完整，无法写入文件");
            }
            Node node{i, {}};
            node.children.assign(stack.end() - static_cast<std::ptrdiff_t>(arity), stack.end());
            stack.resize(stack.size() - arity);
            nodes_.push_back(std::move(node));
            stack.push_back(nodes_.size() - 1);
        }
        if (stack.size() != 1) {
            throw SheetError("公式的记号序列不完整，无法写入文件");
        }
        return stack.back();
    }

    // A node's operands, then the node itself, in the class its parent expects.
    void Emit(std::size_t nodeIndex, TokenClass expected) {
        const Node& node = nodes_[nodeIndex];
        const FormulaToken& t = tokens_[node.token];
        for (std::size_t a = 0; a < node.children.size(); ++a) {
            TokenClass childClass = TokenClass::Value;
            if (t.kind == Kind::Function) {
                childClass = ArgumentClass(t.function, a);
            } else if (t.kind == Kind::Paren) {
                childClass = expected;
            }
            Emit(node.children[a], childClass);
        }
        if (EmitConstant(t) || EmitReference(t, expected)) {
            return;
        }
        if (t.kind == Kind::Function) {
            EmitFunction(t);
        } else {
            out_.U8(OperatorPtg(t.kind));
        }
    }

    // Numbers, texts, booleans, errors and missing arguments; false for others.
    bool EmitConstant(const FormulaToken& t) {
        switch (t.kind) {
            case Kind::Number: {
                const double v = t.number;
                if (v >= 0 && v <= 65535 && v == std::floor(v) && !std::signbit(v)) {
                    out_.U8(0x1E);  // tInt
                    out_.U16(static_cast<std::uint16_t>(v));
                } else {
                    out_.U8(0x1F);  // tNum
                    out_.F64(v);
                }
                return true;
            }
            case Kind::String: {
                const BiffString s = MakeBiffString(t.text, 0xFFFF);
                if (s.units.size() > 255) {
                    throw SheetError("公式中的文字超过 255 个字符，无法写入 .xls 文件");
                }
                out_.U8(0x17);  // tStr
                WriteString8(out_, s);
                return true;
            }
            case Kind::Bool:
                out_.U8(0x1D);
                out_.U8(t.boolean ? 1 : 0);
                return true;
            case Kind::Error:
                out_.U8(0x1C);
                out_.U8(t.error);
                return true;
            case Kind::Missing:
                out_.U8(0x16);
                return true;
            default:
                return false;
        }
    }

    // Cell and area references, valid or not, in the class `expected`; false
    // for other tokens.
    bool EmitReference(const FormulaToken& t, TokenClass expected) {
        const auto cls = static_cast<std::uint8_t>(expected);
        switch (t.kind) {
            case Kind::Ref:
                CheckRef(t.ref);
                out_.U8(static_cast<std::uint8_t>(0x04 | cls));
                out_.U16(RowField(t.ref));
                out_.U16(ColumnField(t.ref));
                return true;
            case Kind::Area:
                CheckRef(t.area.first);
                CheckRef(t.area.last);
                out_.U8(static_cast<std::uint8_t>(0x05 | cls));
                out_.U16(RowField(t.area.first));
                out_.U16(RowField(t.area.last));
                out_.U16(ColumnField(t.area.first));
                out_.U16(ColumnField(t.area.last));
                return true;
            case Kind::RefError:
                out_.U8(static_cast<std::uint8_t>(0x0A | cls));
                out_.Zeros(4);
                return true;
            case Kind::AreaError:
                out_.U8(static_cast<std::uint8_t>(0x0B | cls));
                out_.Zeros(8);
                return true;
            default:
                return false;
        }
    }

    void EmitFunction(const FormulaToken& t) {
        const int fixed = FixedArgs(t.function);
        const auto number = static_cast<std::uint16_t>(t.function);
        if (fixed >= 0) {
            if (fixed != t.argCount) {
                throw SheetError("公式中函数的参数个数不对，无法写入文件");
            }
            out_.U8(0x41);  // tFunc, value class
            out_.U16(number);
        } else {
            out_.U8(0x42);  // tFuncVar, value class
            out_.U8(t.argCount);
            out_.U16(number);
        }
    }

    const std::vector<FormulaToken>& tokens_;
    std::vector<Node> nodes_;
    ByteWriter out_;
};

}  // namespace

std::vector<std::uint8_t> EncodeFormula(const std::vector<FormulaToken>& tokens) {
    return Encoder(tokens).Run();
}

}  // namespace tarvo::sheet::xls::biff
