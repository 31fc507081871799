// Formula text from tokens: the reverse Polish tokens are turned back into
// infix text, adding parentheses only where the token order needs them.
#include <charconv>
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

}  // namespace

std::string FormulaText(const std::vector<FormulaToken>& tokens) {
    std::vector<Piece> stack;
    auto pop = [&stack]() {
        if (stack.empty()) {
            Broken();
        }
        Piece piece = std::move(stack.back());
        stack.pop_back();
        return piece;
    };
    for (const FormulaToken& token : tokens) {
        switch (token.kind) {
            case Kind::Number:
                stack.push_back({NumberText(token.number)});
                break;
            case Kind::String:
                stack.push_back({Quoted(token.text)});
                break;
            case Kind::Bool:
                stack.push_back({token.boolean ? "TRUE" : "FALSE"});
                break;
            case Kind::Error:
                stack.push_back({ErrorText(static_cast<ErrorValue>(token.error))});
                break;
            case Kind::Missing:
                stack.push_back({""});
                break;
            case Kind::Ref:
                stack.push_back({AddressText(token.ref)});
                break;
            case Kind::Area:
                stack.push_back(
                    {AddressText(token.area.first) + ":" + AddressText(token.area.last)});
                break;
            case Kind::RefError:
            case Kind::AreaError:
                stack.push_back({"#REF!"});
                break;
            case Kind::Neg:
            case Kind::Plus: {
                Piece operand = pop();
                stack.push_back({std::string(token.kind == Kind::Neg ? "-" : "+") +
                                     Wrapped(operand, operand.level < kUnary),
                                 kUnary});
                break;
            }
            case Kind::Percent: {
                Piece operand = pop();
                stack.push_back({Wrapped(operand, operand.level < kPercent) + "%", kPercent});
                break;
            }
            case Kind::Paren: {
                Piece operand = pop();
                stack.push_back({"(" + operand.text + ")"});
                break;
            }
            case Kind::Function: {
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
                const std::string name =
                    info ? std::string(info->name)
                         : "FUNCTION" + std::to_string(static_cast<int>(token.function));
                stack.push_back({name + "(" + args + ")"});
                break;
            }
            default: {
                Piece right = pop();
                Piece left = pop();
                const int level = LevelOf(token.kind);
                stack.push_back({Wrapped(left, left.level < level) + OperatorText(token.kind) +
                                     Wrapped(right, right.level <= level),
                                 level});
                break;
            }
        }
    }
    if (stack.size() != 1) {
        Broken();
    }
    return "=" + stack.back().text;
}

}  // namespace tarvo::sheet
