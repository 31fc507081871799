// Formula text from tokens: the reverse Polish tokens are turned back into
// infix text, adding parentheses only where the token order needs them.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "formula_functions.h"
#include "tarvo/sheet/formula.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_error.h"

namespace tarvo::sheet {
namespace {

using Kind = FormulaToken::Kind;

// Binding strength, loosest first.
enum Level { kCompare = 1, kConcat, kAdd, kMul, kPow, kPercent, kUnary, kAtom };

struct Piece {
    std::string text;
    int level = kAtom;
};

std::string NumberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

int LevelOf(Kind kind) {
    switch (kind) {
        case Kind::Lt:
        case Kind::Le:
        case Kind::Eq:
        case Kind::Ge:
        case Kind::Gt:
        case Kind::Ne:
            return kCompare;
        case Kind::Concat:
            return kConcat;
        case Kind::Add:
        case Kind::Sub:
            return kAdd;
        case Kind::Mul:
        case Kind::Div:
            return kMul;
        default:
            return kPow;
    }
}

const char* OperatorText(Kind kind) {
    switch (kind) {
        case Kind::Add:
            return "+";
        case Kind::Sub:
            return "-";
        case Kind::Mul:
            return "*";
        case Kind::Div:
            return "/";
        case Kind::Pow:
            return "^";
        case Kind::Concat:
            return "&";
        case Kind::Lt:
            return "<";
        case Kind::Le:
            return "<=";
        case Kind::Eq:
            return "=";
        case Kind::Ge:
            return ">=";
        case Kind::Gt:
            return ">";
        case Kind::Ne:
            return "<>";
        default:
            return "?";
    }
}

std::string Wrapped(const Piece& piece, bool wrap) {
    return wrap ? "(" + piece.text + ")" : piece.text;
}

[[noreturn]] void Broken() {
    throw SheetError("公式有误：公式记号不完整");
}

// The text of a token that takes no operands; nullopt for operators and
// functions.
std::optional<std::string> OperandText(const FormulaToken& token) {
    switch (token.kind) {
        case Kind::Number:
            return NumberText(token.number);
        case Kind::String:
            return Quoted(token.text);
        case Kind::Bool:
            return token.boolean ? "TRUE" : "FALSE";
        case Kind::Error:
            return ErrorText(static_cast<ErrorValue>(token.error));
        case Kind::Missing:
            return "";
        case Kind::Ref:
            return AddressText(token.ref);
        case Kind::Area:
            return AddressText(token.area.first) + ":" + AddressText(token.area.last);
        case Kind::RefError:
        case Kind::AreaError:
            return "#REF!";
        default:
            return std::nullopt;
    }
}

bool IsUnary(Kind kind) {
    return kind == Kind::Neg || kind == Kind::Plus || kind == Kind::Percent || kind == Kind::Paren;
}

Piece Pop(std::vector<Piece>& stack) {
    if (stack.empty()) {
        Broken();
    }
    Piece piece = std::move(stack.back());
    stack.pop_back();
    return piece;
}

Piece UnaryPiece(Kind kind, const Piece& operand) {
    switch (kind) {
        case Kind::Neg:
        case Kind::Plus:
            return {std::string(kind == Kind::Neg ? "-" : "+") +
                        Wrapped(operand, operand.level < kUnary),
                    kUnary};
        case Kind::Percent:
            return {Wrapped(operand, operand.level < kPercent) + "%", kPercent};
        default:  // Paren
            return {"(" + operand.text + ")"};
    }
}

// A function call over the last argCount pieces, which it takes off the stack.
Piece FunctionCall(const FormulaToken& token, std::vector<Piece>& stack) {
    if (stack.size() < token.argCount) {
        Broken();
    }
    std::string args;
    for (std::size_t i = stack.size() - token.argCount; i < stack.size(); ++i) {
        if (i > stack.size() - token.argCount) {
            args += ",";
        }
        args += stack[i].text;
    }
    stack.resize(stack.size() - token.argCount);
    const detail::FunctionInfo* info = detail::InfoOf(token.function);
    const std::string name = info ? std::string(info->name)
                                  : "FUNCTION" + std::to_string(static_cast<int>(token.function));
    return {name + "(" + args + ")"};
}

// Left and right joined by a binary operator; the right side is wrapped at
// an equal level too, as the operators bind from the left.
Piece BinaryPiece(Kind kind, const Piece& left, const Piece& right) {
    const int level = LevelOf(kind);
    return {Wrapped(left, left.level < level) + OperatorText(kind) +
                Wrapped(right, right.level <= level),
            level};
}

}  // namespace

std::string FormulaText(const std::vector<FormulaToken>& tokens) {
    std::vector<Piece> stack;
    for (const FormulaToken& token : tokens) {
        if (std::optional<std::string> text = OperandText(token)) {
            stack.push_back({std::move(*text)});
        } else if (IsUnary(token.kind)) {
            Piece operand = Pop(stack);
            stack.push_back(UnaryPiece(token.kind, operand));
        } else if (token.kind == Kind::Function) {
            stack.push_back(FunctionCall(token, stack));
        } else {
            Piece right = Pop(stack);
            Piece left = Pop(stack);
            stack.push_back(BinaryPiece(token.kind, left, right));
        }
    }
    if (stack.size() != 1) {
        Broken();
    }
    return "=" + stack.back().text;
}

}  // namespace tarvo::sheet
