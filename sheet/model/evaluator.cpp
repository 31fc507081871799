#include "evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "decimal_digits.h"

namespace tarvo::sheet::detail {
namespace {

using Kind = FormulaToken::Kind;

// Formula-to-formula references deeper than this are evaluated from a fresh
// start instead of by deeper recursion, so long chains cannot overflow the stack.
constexpr int kMaxDepth = 200;
// Column stretches longer than this share running sums.
constexpr int kRunningSumThreshold = 32;

constexpr ErrorValue kCircular = ErrorValue::Ref;

struct Rect {
    int firstRow, firstColumn, lastRow, lastColumn;
};

struct Operand {
    enum class Type : std::uint8_t { Scalar, Ref, Area } type = Type::Scalar;
    Value value;
    bool missing = false;
    Rect rect{};
};

Operand ScalarOperand(Value value) {
    Operand op;
    op.value = std::move(value);
    return op;
}

bool IsError(const Value& v) {
    return std::holds_alternative<ErrorValue>(v);
}

// The power of ten of a number text's first significant digit, about: all it
// takes to tell a number too large for a double from one too small. The text
// is one that from_chars has read whole.
long DecimalMagnitude(std::string_view number) {
    std::size_t i = number.empty() || number[0] != '-' ? 0 : 1;
    long magnitude = 0;
    bool significant = false, fraction = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            fraction = true;
        } else if (c < '0' || c > '9') {
            break;
        } else if (significant || c != '0') {
            significant = true;
            magnitude += fraction ? 0 : 1;
        } else if (fraction) {
            --magnitude;  // a zero before the first significant digit
        }
    }
    long exponent = 0;
    if (i < number.size()) {  // 'e' or 'E', a sign and digits
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        i += i < number.size() && (number[i] == '-' || number[i] == '+') ? 1 : 0;
        for (; i < number.size() && exponent < 1000000; ++i) {
            exponent = exponent * 10 + (number[i] - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    return magnitude + exponent;
}

// The number of a text used in arithmetic ("3" + 1 is 4).
std::optional<double> TextNumber(const std::string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ') {
        ++a;
    }
    while (b > a && text[b - 1] == ' ') {
        --b;
    }
    if (a == b) {
        return std::nullopt;
    }
    // Read as strtod reads in the C locale (other white space before the
    // number, a leading '+'), but with from_chars: strtod takes the decimal
    // point of the user's locale, so "1.5" would stop at the point in German.
    while (a < b && std::string_view(" \t\n\v\f\r").find(text[a]) != std::string_view::npos) {
        ++a;
    }
    if (a < b && text[a] == '+') {
        ++a;
        if (a < b && (text[a] == '-' || text[a] == '+')) {
            return std::nullopt;
        }
    }
    const std::string_view trimmed(text.data() + a, b - a);
    if (trimmed.empty() ||
        trimmed.find_first_of("xXnN") != std::string_view::npos) {  // no hex, inf or nan texts
        return std::nullopt;
    }
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range && result.ptr == last &&
        DecimalMagnitude(trimmed) < 0) {
        // Too small for a double: zero of its sign, as strtod gives. One too
        // large is no number.
        return trimmed.front() == '-' ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A number, or the error that stands in for it.
struct Number {
    double value = 0.0;
    std::optional<ErrorValue> error;
};

Number ToNumber(const Value& v) {
    struct Visitor {
        Number operator()(std::monostate) const { return {}; }
        Number operator()(double d) const { return {d, {}}; }
        Number operator()(const std::string& s) const {
            if (auto n = TextNumber(s)) {
                return {*n, {}};
            }
            return {0.0, ErrorValue::Value};
        }
        Number operator()(bool b) const { return {b ? 1.0 : 0.0, {}}; }
        Number operator()(ErrorValue e) const { return {0.0, e}; }
    };
    return std::visit(Visitor{}, v);
}

std::string NumberAsText(double value) {
    DecimalDigits number = ToDecimal15(value);
    if (number.IsZero()) {
        return "0";
    }
    if (number.pointPosition > 15 || number.pointPosition < -8) {
        return ScientificText(number, 15);
    }
    return PlainText(number);
}

std::string ToText(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(double d) const { return NumberAsText(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "TRUE" : "FALSE"; }
        std::string operator()(ErrorValue e) const { return ErrorText(e); }
    };
    return std::visit(Visitor{}, v);
}

Value NumberResult(double value) {
    if (!std::isfinite(value)) {
        return ErrorValue::Num;
    }
    return value == 0.0 ? 0.0 : value;
}

// Texts compare without regard to the case of ASCII letters; other bytes
// (those of Chinese characters) as they are, whatever the locale.
std::string Folded(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Spreadsheet ordering: numbers < texts < booleans; an empty cell takes the
// kind of the other side.
int Compare(Value a, Value b) {
    auto blankLike = [](const Value& other) -> Value {
        if (std::holds_alternative<std::string>(other)) {
            return std::string{};
        }
        if (std::holds_alternative<bool>(other)) {
            return false;
        }
        return 0.0;
    };
    if (std::holds_alternative<std::monostate>(a)) {
        a = blankLike(b);
    }
    if (std::holds_alternative<std::monostate>(b)) {
        b = blankLike(a);
    }
    auto rank = [](const Value& v) {
        return std::holds_alternative<double>(v)        ? 0
               : std::holds_alternative<std::string>(v) ? 1
                                                        : 2;
    };
    if (rank(a) != rank(b)) {
        return rank(a) < rank(b) ? -1 : 1;
    }
    if (auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return *x < y ? -1 : *x > y ? 1 : 0;
    }
    if (auto* x = std::get_if<std::string>(&a)) {
        const std::string l = Folded(*x), r = Folded(std::get<std::string>(b));
        return l < r ? -1 : l > r ? 1 : 0;
    }
    const bool x = std::get<bool>(a), y = std::get<bool>(b);
    return x == y ? 0 : (x ? 1 : -1);
}

double RoundHalfAway(double value, int places) {
    DecimalDigits number = ToDecimal15(value);
    RoundToPlaces(number, std::clamp(places, -400, 400));
    return ToDouble(number);
}

}  // namespace

// One run through a formula's tokens.
class FormulaRun {
  public:
    FormulaRun(Evaluator& evaluator, const WorksheetModel& sheet)
        : evaluator_(evaluator), sheet_(sheet) {}

    Value Run(const std::vector<FormulaToken>& tokens) {
        std::vector<Operand> stack;
        for (const FormulaToken& token : tokens) {
            if (!Step(token, stack)) {
                return ErrorValue::Value;  // malformed token array
            }
        }
        if (stack.size() != 1) {
            return ErrorValue::Value;
        }
        Value result = Scalar(stack.back());
        if (std::holds_alternative<std::monostate>(result)) {
            return 0.0;  // =B9 on an empty B9 shows 0
        }
        if (auto* d = std::get_if<double>(&result)) {
            return NumberResult(*d);
        }
        return result;
    }

  private:
    Value Scalar(const Operand& op) {
        switch (op.type) {
            case Operand::Type::Scalar:
                return op.value;
            case Operand::Type::Ref:
                return evaluator_.CellValue(sheet_, op.rect.firstRow, op.rect.firstColumn);
            case Operand::Type::Area:
                if (op.rect.firstRow == op.rect.lastRow &&
                    op.rect.firstColumn == op.rect.lastColumn) {
                    return evaluator_.CellValue(sheet_, op.rect.firstRow, op.rect.firstColumn);
                }
                return ErrorValue::Value;
        }
        return ErrorValue::Value;
    }

    bool Step(const FormulaToken& token, std::vector<Operand>& stack) {
        auto pop = [&stack](Operand& out) {
            if (stack.empty()) {
                return false;
            }
            out = std::move(stack.back());
            stack.pop_back();
            return true;
        };
        switch (token.kind) {
            case Kind::Number:
                stack.push_back(ScalarOperand(token.number));
                return true;
            case Kind::String:
                stack.push_back(ScalarOperand(token.text));
                return true;
            case Kind::Bool:
                stack.push_back(ScalarOperand(token.boolean));
                return true;
            case Kind::Error:
                stack.push_back(ScalarOperand(static_cast<ErrorValue>(token.error)));
                return true;
            case Kind::Missing: {
                Operand op;
                op.missing = true;
                stack.push_back(std::move(op));
                return true;
            }
            case Kind::Ref: {
                Operand op;
                op.type = Operand::Type::Ref;
                op.rect = {token.ref.row, token.ref.column, token.ref.row, token.ref.column};
                stack.push_back(std::move(op));
                return true;
            }
            case Kind::Area: {
                Operand op;
                op.type = Operand::Type::Area;
                op.rect = {token.area.first.row, token.area.first.column, token.area.last.row,
                           token.area.last.column};
                stack.push_back(std::move(op));
                return true;
            }
            case Kind::RefError:
            case Kind::AreaError:
                stack.push_back(ScalarOperand(ErrorValue::Ref));
                return true;
            case Kind::Paren:
            case Kind::Plus:
                return !stack.empty();
            case Kind::Neg:
            case Kind::Percent: {
                Operand op;
                if (!pop(op)) {
                    return false;
                }
                const Number n = ToNumber(Scalar(op));
                if (n.error) {
                    stack.push_back(ScalarOperand(*n.error));
                } else {
                    stack.push_back(ScalarOperand(
                        NumberResult(token.kind == Kind::Neg ? -n.value : n.value / 100)));
                }
                return true;
            }
            case Kind::Function: {
                if (stack.size() < token.argCount) {
                    return false;
                }
                std::vector<Operand> args(std::make_move_iterator(stack.end() - token.argCount),
                                          std::make_move_iterator(stack.end()));
                stack.resize(stack.size() - token.argCount);
                stack.push_back(Call(token.function, args));
                return true;
            }
            default: {
                Operand right, left;
                if (!pop(right) || !pop(left)) {
                    return false;
                }
                stack.push_back(ScalarOperand(Binary(token.kind, Scalar(left), Scalar(right))));
                return true;
            }
        }
    }

    static Value Binary(Kind kind, const Value& a, const Value& b) {
        if (IsError(a)) {
            return a;
        }
        if (IsError(b)) {
            return b;
        }
        switch (kind) {
            case Kind::Concat:
                return ToText(a) + ToText(b);
            case Kind::Lt:
                return Compare(a, b) < 0;
            case Kind::Le:
                return Compare(a, b) <= 0;
            case Kind::Eq:
                return Compare(a, b) == 0;
            case Kind::Ge:
                return Compare(a, b) >= 0;
            case Kind::Gt:
                return Compare(a, b) > 0;
            case Kind::Ne:
                return Compare(a, b) != 0;
            default:
                break;
        }
        const Number x = ToNumber(a), y = ToNumber(b);
        if (x.error) {
            return *x.error;
        }
        if (y.error) {
            return *y.error;
        }
        switch (kind) {
            case Kind::Add:
                return NumberResult(x.value + y.value);
            case Kind::Sub:
                return NumberResult(x.value - y.value);
            case Kind::Mul:
                return NumberResult(x.value * y.value);
            case Kind::Div:
                if (y.value == 0.0) {
                    return ErrorValue::Div0;
                }
                return NumberResult(x.value / y.value);
            case Kind::Pow:
                if (x.value == 0.0 && y.value == 0.0) {
                    return ErrorValue::Num;
                }
                if (x.value == 0.0 && y.value < 0.0) {
                    return ErrorValue::Div0;
                }
                return NumberResult(std::pow(x.value, y.value));
            default:
                return ErrorValue::Value;
        }
    }

    // SUM, AVERAGE and COUNT over their arguments.
    struct Gathered {
        double sum = 0.0, numbers = 0.0;
        std::optional<ErrorValue> error;
    };
    Gathered Gather(const std::vector<Operand>& args, bool counting) {
        Gathered g;
        auto fail = [&](ErrorValue e) {
            if (!counting && !g.error) {
                g.error = e;
            }
        };
        for (const Operand& op : args) {
            if (op.missing) {
                continue;
            }
            if (op.type == Operand::Type::Scalar) {
                if (auto* e = std::get_if<ErrorValue>(&op.value)) {
                    fail(*e);
                    continue;
                }
                if (std::holds_alternative<std::monostate>(op.value)) {
                    continue;
                }
                const Number n = ToNumber(op.value);
                if (n.error) {
                    fail(*n.error);
                    continue;
                }
                g.sum += n.value;
                g.numbers += 1;
                continue;
            }
            // References: numbers count, texts, booleans and empty cells are
            // skipped; the error nearest the top (then the left) wins.
            int errorRow = 0;
            std::optional<ErrorValue> areaError;
            for (int column = op.rect.firstColumn; column <= op.rect.lastColumn; ++column) {
                const auto totals =
                    evaluator_.ColumnTotals(sheet_, column, op.rect.firstRow, op.rect.lastRow);
                g.sum += totals.sum;
                g.numbers += totals.numbers;
                if (totals.error && (!areaError || totals.errorRow < errorRow)) {
                    areaError = totals.error;
                    errorRow = totals.errorRow;
                }
            }
            if (areaError) {
                fail(*areaError);
            }
        }
        return g;
    }

    Value Extreme(const std::vector<Operand>& args, bool wantMax) {
        std::optional<double> best;
        auto take = [&](double d) {
            if (!best || (wantMax ? d > *best : d < *best)) {
                best = d;
            }
        };
        for (const Operand& op : args) {
            if (op.missing) {
                continue;
            }
            if (op.type == Operand::Type::Scalar) {
                if (IsError(op.value)) {
                    return op.value;
                }
                if (std::holds_alternative<std::monostate>(op.value)) {
                    continue;
                }
                const Number n = ToNumber(op.value);
                if (n.error) {
                    return *n.error;
                }
                take(n.value);
                continue;
            }
            const int lastRow = std::min(op.rect.lastRow, static_cast<int>(sheet_.rows.size()));
            for (int row = op.rect.firstRow; row <= lastRow; ++row) {
                for (int column = op.rect.firstColumn; column <= op.rect.lastColumn; ++column) {
                    const Value v = evaluator_.CellValue(sheet_, row, column);
                    if (IsError(v)) {
                        return v;
                    }
                    if (auto* d = std::get_if<double>(&v)) {
                        take(*d);
                    }
                }
            }
        }
        return best.value_or(0.0);
    }

    Operand Call(FormulaFunction function, const std::vector<Operand>& args) {
        switch (function) {
            case FormulaFunction::Sum: {
                const Gathered g = Gather(args, false);
                return ScalarOperand(g.error ? Value(*g.error) : NumberResult(g.sum));
            }
            case FormulaFunction::Average: {
                const Gathered g = Gather(args, false);
                if (g.error) {
                    return ScalarOperand(*g.error);
                }
                if (g.numbers == 0) {
                    return ScalarOperand(ErrorValue::Div0);
                }
                return ScalarOperand(NumberResult(g.sum / g.numbers));
            }
            case FormulaFunction::Count:
                return ScalarOperand(Gather(args, true).numbers);
            case FormulaFunction::Min:
                return ScalarOperand(Extreme(args, false));
            case FormulaFunction::Max:
                return ScalarOperand(Extreme(args, true));
            case FormulaFunction::Abs: {
                const Number n = ToNumber(args.at(0).missing ? Value{} : Scalar(args.at(0)));
                return ScalarOperand(n.error ? Value(*n.error) : NumberResult(std::fabs(n.value)));
            }
            case FormulaFunction::Round: {
                const Number x = ToNumber(args.at(0).missing ? Value{} : Scalar(args.at(0)));
                const Number p = ToNumber(args.at(1).missing ? Value{} : Scalar(args.at(1)));
                if (x.error) {
                    return ScalarOperand(*x.error);
                }
                if (p.error) {
                    return ScalarOperand(*p.error);
                }
                return ScalarOperand(NumberResult(RoundHalfAway(
                    x.value, static_cast<int>(std::trunc(std::clamp(p.value, -1e4, 1e4))))));
            }
            case FormulaFunction::If: {
                const Value condition = args.at(0).missing ? Value{} : Scalar(args.at(0));
                bool truth = false;
                if (auto* e = std::get_if<ErrorValue>(&condition)) {
                    return ScalarOperand(*e);
                }
                if (auto* s = std::get_if<std::string>(&condition)) {
                    const std::string f = Folded(*s);
                    if (f != "true" && f != "false") {
                        return ScalarOperand(ErrorValue::Value);
                    }
                    truth = f == "true";
                } else {
                    const Number n = ToNumber(condition);
                    truth = n.value != 0.0;
                }
                if (truth) {
                    return args.size() > 1 && !args[1].missing ? args[1] : ScalarOperand(0.0);
                }
                if (args.size() < 3) {
                    return ScalarOperand(false);
                }
                return args[2].missing ? ScalarOperand(0.0) : args[2];
            }
        }
        return ScalarOperand(ErrorValue::Name);
    }

    Evaluator& evaluator_;
    const WorksheetModel& sheet_;
};

Value Evaluator::Compute(const WorksheetModel& sheet, const Formula& formula) {
    return FormulaRun(*this, sheet).Run(formula.tokens);
}

Value Evaluator::CellValue(const WorksheetModel& sheet, int row, int column) {
    const Cell* cell = sheet.FindCell(row, column);
    if (cell == nullptr) {
        return {};
    }
    if (!cell->HasFormula()) {
        return cell->GetValue();
    }
    return ReferencedValue(sheet, row, column);
}

Value Evaluator::ReferencedValue(const WorksheetModel& sheet, int row, int column) {
    const Formula& formula = *sheet.FindCell(row, column)->GetFormula();
    Memo& memo = memo_[&formula];
    switch (memo.state) {
        case State::Done:
            return memo.result;
        case State::Running:
        case State::Waiting:
            return kCircular;
        case State::Fresh:
            break;
    }
    if (depth_ >= kMaxDepth) {
        throw Deferred{&sheet, row, column, &formula};
    }
    memo.state = State::Running;
    ++depth_;
    Value result;
    try {
        result = Compute(sheet, formula);
    } catch (...) {
        memo.state = State::Fresh;
        --depth_;
        throw;
    }
    --depth_;
    memo.state = State::Done;
    memo.result = result;
    return result;
}

Value Evaluator::EvaluateFormula(const WorksheetModel& sheet, int row, int column,
                                 const Formula& formula) {
    std::vector<Deferred> pending{{&sheet, row, column, &formula}};
    while (!pending.empty()) {
        const Deferred top = pending.back();
        Memo& memo = memo_[top.formula];
        if (memo.state == State::Done) {
            pending.pop_back();
            continue;
        }
        memo.state = State::Running;
        depth_ = 0;
        try {
            memo.result = Compute(*top.sheet, *top.formula);
            memo.state = State::Done;
            pending.pop_back();
        } catch (const Deferred& deeper) {
            // Kept as running, so a reference back to it is still seen as circular.
            memo.state = State::Waiting;
            pending.push_back(deeper);
        }
    }
    return memo_[&formula].result;
}

Evaluator::Totals Evaluator::ColumnTotals(const WorksheetModel& sheet, int column, int firstRow,
                                          int lastRow) {
    lastRow = std::min(lastRow, static_cast<int>(sheet.rows.size()));
    auto add = [&](Totals& totals, int row) {
        const Value v = CellValue(sheet, row, column);
        if (auto* d = std::get_if<double>(&v)) {
            totals.sum += *d;
            totals.numbers += 1;
        } else if (auto* e = std::get_if<ErrorValue>(&v); e && !totals.error) {
            totals.error = *e;
            totals.errorRow = row;
        }
    };
    Totals direct;
    if (lastRow < firstRow) {
        return direct;
    }
    auto key = std::make_tuple(&sheet, column, firstRow);
    if (lastRow - firstRow + 1 <= kRunningSumThreshold) {
        for (int row = firstRow; row <= lastRow; ++row) {
            add(direct, row);
        }
        return direct;
    }
    RunningSums& sums = runningSums_[key];
    if (sums.extending) {
        // Asked again while being extended (a formula inside the stretch sums
        // it too): add directly rather than reuse half-built sums.
        for (int row = firstRow; row <= lastRow; ++row) {
            add(direct, row);
        }
        return direct;
    }
    const auto needed = static_cast<std::size_t>(lastRow - firstRow + 1);
    if (sums.totals.size() < needed) {
        sums.extending = true;
        try {
            while (sums.totals.size() < needed) {
                Totals next = sums.totals.empty() ? Totals{} : sums.totals.back();
                add(next, firstRow + static_cast<int>(sums.totals.size()));
                sums.totals.push_back(next);
            }
        } catch (...) {
            sums.extending = false;
            throw;
        }
        sums.extending = false;
    }
    return sums.totals[needed - 1];
}

}  // namespace tarvo::sheet::detail
