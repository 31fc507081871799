// The formula language: A1 references and areas on the sheet, numbers,
// strings, booleans, error values, the operators + - * / ^ & % and the
// comparisons, and the functions of FormulaFunction. The parser writes tokens
// in reverse Polish order as it reads, like the token array of a .xls file.
#include <charconv>
#include <optional>
#include <string>

#include "formula_functions.h"
#include "tarvo/sheet/formula.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_error.h"

namespace tarvo::sheet {
namespace {

using Kind = FormulaToken::Kind;

constexpr int kMaxNesting = 64;

// ASCII only: the C library's classes follow the user's locale, where a
// byte of a UTF-8 character can count as a letter (in a Latin-1 locale).
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::vector<FormulaToken> Parse() {
        if (!text_.empty() && text_.front() == '=') {
            ++pos_;
        }
        SkipSpace();
        if (AtEnd()) {
            Fail("公式为空");
        }
        Comparison();
        SkipSpace();
        if (!AtEnd()) {
            Fail("多余的字符");
        }
        return std::move(out_);
    }

  private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw SheetError("公式有误：" + std::string(text_) + "（" + why + "）");
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void SkipSpace() {
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool Accept(std::string_view what) {
        SkipSpace();
        if (text_.substr(pos_).starts_with(what)) {
            pos_ += what.size();
            return true;
        }
        return false;
    }
    void Emit(Kind kind) {
        FormulaToken token;
        token.kind = kind;
        out_.push_back(std::move(token));
    }

    void Comparison() {
        Concat();
        for (;;) {
            Kind kind;
            if (Accept("<>")) {
                kind = Kind::Ne;
            } else if (Accept("<=")) {
                kind = Kind::Le;
            } else if (Accept(">=")) {
                kind = Kind::Ge;
            } else if (Accept("<")) {
                kind = Kind::Lt;
            } else if (Accept(">")) {
                kind = Kind::Gt;
            } else if (Accept("=")) {
                kind = Kind::Eq;
            } else {
                return;
            }
            Concat();
            Emit(kind);
        }
    }
    void Concat() {
        Additive();
        while (Accept("&")) {
            Additive();
            Emit(Kind::Concat);
        }
    }
    void Additive() {
        Multiplicative();
        for (;;) {
            if (Accept("+")) {
                Multiplicative();
                Emit(Kind::Add);
            } else if (Accept("-")) {
                Multiplicative();
                Emit(Kind::Sub);
            } else {
                return;
            }
        }
    }
    void Multiplicative() {
        Power();
        for (;;) {
            if (Accept("*")) {
                Power();
                Emit(Kind::Mul);
            } else if (Accept("/")) {
                Power();
                Emit(Kind::Div);
            } else {
                return;
            }
        }
    }
    void Power() {
        Percent();
        while (Accept("^")) {
            Percent();
            Emit(Kind::Pow);
        }
    }
    void Percent() {
        Unary();
        while (Accept("%")) {
            Emit(Kind::Percent);
        }
    }
    // Negation binds tighter than ^, as in spreadsheets (-2^2 is 4).
    void Unary() {
        if (Accept("-")) {
            Nested([this] { Unary(); });
            Emit(Kind::Neg);
        } else if (Accept("+")) {
            Nested([this] { Unary(); });
            Emit(Kind::Plus);
        } else {
            Primary();
        }
    }

    template <class F>
    void Nested(F&& f) {
        if (++depth_ > kMaxNesting) {
            Fail("嵌套层数过多");
        }
        f();
        --depth_;
    }

    void Primary() {
        SkipSpace();
        const char c = Peek();
        if (c == '(') {
            ++pos_;
            Nested([this] { Comparison(); });
            if (!Accept(")")) {
                Fail("缺少右括号");
            }
            Emit(Kind::Paren);
        } else if (c == '"') {
            StringLiteral();
        } else if (c == '#') {
            ErrorLiteral();
        } else if (IsDigit(c) || c == '.') {
            NumberLiteral();
        } else if (IsLetter(c) || c == '$') {
            Word();
        } else if (AtEnd()) {
            Fail("缺少运算数");
        } else {
            Fail(std::string("无法识别的字符“") + c + "”");
        }
    }

    void StringLiteral() {
        ++pos_;
        std::string value;
        for (;;) {
            if (AtEnd()) {
                Fail("缺少右引号");
            }
            const char c = text_[pos_++];
            if (c == '"') {
                if (Peek() == '"') {
                    value += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            value += c;
        }
        if (value.size() > 255) {
            Fail("文本常量超过255个字符");
        }
        FormulaToken token;
        token.kind = Kind::String;
        token.text = std::move(value);
        out_.push_back(std::move(token));
    }

    void ErrorLiteral() {
        static constexpr ErrorValue kErrors[] = {
            ErrorValue::Null, ErrorValue::Div0, ErrorValue::Value, ErrorValue::Ref,
            ErrorValue::Name, ErrorValue::Num,  ErrorValue::NA};
        for (ErrorValue e : kErrors) {
            const std::string_view name = ErrorText(e);
            if (text_.substr(pos_).starts_with(name)) {
                pos_ += name.size();
                FormulaToken token;
                token.kind = Kind::Error;
                token.error = static_cast<std::uint8_t>(e);
                out_.push_back(std::move(token));
                return;
            }
        }
        Fail("无法识别的错误值");
    }

    void NumberLiteral() {
        const std::size_t start = pos_;
        while (IsDigit(Peek())) {
            ++pos_;
        }
        if (Peek() == '.') {
            ++pos_;
            while (IsDigit(Peek())) {
                ++pos_;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            std::size_t p = pos_ + 1;
            if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
                ++p;
            }
            if (p < text_.size() && IsDigit(text_[p])) {
                pos_ = p;
                while (IsDigit(Peek())) {
                    ++pos_;
                }
            }
        }
        double value = 0.0;
        const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, value);
        if (result.ec != std::errc{} || result.ptr != text_.data() + pos_) {
            Fail("无效的数字");
        }
        FormulaToken token;
        token.kind = Kind::Number;
        token.number = value;
        out_.push_back(std::move(token));
    }

    // A cell address at pos_ ("A1", "$B$9"), or nullopt without moving.
    std::optional<CellRef> TryReference() {
        std::size_t p = pos_;
        CellRef ref;
        if (p < text_.size() && text_[p] == '$') {
            ref.columnAbsolute = true;
            ++p;
        }
        int column = 0, letters = 0;
        while (p < text_.size() && IsLetter(text_[p]) && letters < 4) {
            column = column * 26 + (Upper(text_[p]) - 'A' + 1);
            ++p;
            ++letters;
        }
        if (letters == 0 || letters > 3) {
            return std::nullopt;
        }
        if (p < text_.size() && text_[p] == '$') {
            ref.rowAbsolute = true;
            ++p;
        }
        long row = 0;
        int digits = 0;
        while (p < text_.size() && IsDigit(text_[p]) && digits < 8) {
            row = row * 10 + (text_[p] - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || (p < text_.size() && (IsLetter(text_[p]) || IsDigit(text_[p]) ||
                                                 text_[p] == '_' || text_[p] == '('))) {
            return std::nullopt;
        }
        if (column > kMaxColumns || row < 1 || row > kMaxRows) {
            Fail("引用超出工作表范围");
        }
        ref.row = static_cast<int>(row);
        ref.column = column;
        pos_ = p;
        return ref;
    }

    void Word() {
        if (auto first = TryReference()) {
            SkipSpace();
            if (Peek() == ':') {
                ++pos_;
                SkipSpace();
                auto last = TryReference();
                if (!last) {
                    Fail("区域引用不完整");
                }
                FormulaToken token;
                token.kind = Kind::Area;
                token.area = NormalisedArea(*first, *last);
                out_.push_back(std::move(token));
            } else {
                FormulaToken token;
                token.kind = Kind::Ref;
                token.ref = *first;
                out_.push_back(std::move(token));
            }
            return;
        }
        const std::size_t start = pos_;
        while (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '_' || Peek() == '.') {
            ++pos_;
        }
        std::string name(text_.substr(start, pos_ - start));
        for (char& ch : name) {
            ch = Upper(ch);
        }
        SkipSpace();
        if (Peek() == '(') {
            ++pos_;
            Function(name);
            return;
        }
        if (name == "TRUE" || name == "FALSE") {
            FormulaToken token;
            token.kind = Kind::Bool;
            token.boolean = name == "TRUE";
            out_.push_back(std::move(token));
            return;
        }
        Fail("无法识别的名称“" + name + "”");
    }

    void Function(const std::string& name) {
        const detail::FunctionInfo* info = detail::FindFunction(name);
        if (info == nullptr) {
            Fail("未知函数“" + name + "”");
        }
        int count = 0;
        SkipSpace();
        if (Peek() == ')') {
            ++pos_;
        } else {
            for (;;) {
                SkipSpace();
                if (Peek() == ',' || Peek() == ')') {
                    Emit(Kind::Missing);
                } else {
                    Nested([this] { Comparison(); });
                }
                ++count;
                if (Accept(",")) {
                    continue;
                }
                if (Accept(")")) {
                    break;
                }
                Fail("函数参数后缺少逗号或右括号");
            }
        }
        if (count < info->minArgs || count > info->maxArgs) {
            Fail("函数" + name + "的参数个数不对");
        }
        FormulaToken token;
        token.kind = Kind::Function;
        token.function = info->function;
        token.argCount = static_cast<std::uint8_t>(count);
        out_.push_back(std::move(token));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<FormulaToken> out_;
};

}  // namespace

AreaRef NormalisedArea(const CellRef& a, const CellRef& b) {
    AreaRef area{a, b};
    if (area.first.row > area.last.row) {
        std::swap(area.first.row, area.last.row);
        std::swap(area.first.rowAbsolute, area.last.rowAbsolute);
    }
    if (area.first.column > area.last.column) {
        std::swap(area.first.column, area.last.column);
        std::swap(area.first.columnAbsolute, area.last.columnAbsolute);
    }
    return area;
}

std::vector<FormulaToken> ParseFormula(std::string_view text) {
    if (text.size() > 8192) {
        throw SheetError("公式有误：公式超过8192个字符");
    }
    return Parser(text).Parse();
}

std::string AddressText(const CellRef& ref) {
    return (ref.columnAbsolute ? "$" : "") + ColumnName(ref.column) + (ref.rowAbsolute ? "$" : "") +
           std::to_string(ref.row);
}

}  // namespace tarvo::sheet
