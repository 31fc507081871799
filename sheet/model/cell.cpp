#include <memory>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet {

Cell::Cell(const Cell& other) : format(other.format), kind_(other.kind_), code_(other.code_) {
    if (kind_ == CellKind::Text) {
        std::construct_at(&payload_.text, std::make_unique<std::string>(*other.payload_.text));
    } else if (kind_ == CellKind::Formula) {
        std::construct_at(&payload_.formula,
                          std::make_unique<std::shared_ptr<Formula>>(*other.payload_.formula));
    } else {
        payload_.number = other.payload_.number;
    }
}

Cell& Cell::operator=(const Cell& other) {
    if (this != &other) {
        Cell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Cell& Cell::operator=(Cell&& other) noexcept {
    if (this != &other) {
        Clear();
        format = other.format;
        kind_ = other.kind_;
        code_ = other.code_;
        if (HoldsOutOfLine()) {
            TakeOutOfLine(other);
        } else {
            payload_.number = other.payload_.number;
        }
    }
    return *this;
}

// Moves the text or formula of `other` (whose kind this cell has taken) here
// and leaves `other` empty.
void Cell::TakeOutOfLine(Cell& other) noexcept {
    if (kind_ == CellKind::Text) {
        std::construct_at(&payload_.text, std::move(other.payload_.text));
        std::destroy_at(&other.payload_.text);
    } else {
        std::construct_at(&payload_.formula, std::move(other.payload_.formula));
        std::destroy_at(&other.payload_.formula);
    }
    other.kind_ = CellKind::Empty;
    other.code_ = 0;
    other.payload_.number = 0;
}

void Cell::ReleaseOutOfLine() noexcept {
    if (kind_ == CellKind::Text) {
        std::destroy_at(&payload_.text);
    } else {
        std::destroy_at(&payload_.formula);
    }
    kind_ = CellKind::Empty;
    payload_.number = 0;
}

Value Cell::GetValue() const {
    switch (kind_) {
        case CellKind::Empty:
            return {};
        case CellKind::Number:
            return payload_.number;
        case CellKind::Text:
            return *payload_.text;
        case CellKind::Boolean:
            return code_ != 0;
        case CellKind::Error:
            return static_cast<ErrorValue>(code_);
        case CellKind::Formula:
            return (*payload_.formula)->cached;
    }
    return {};
}

std::shared_ptr<Formula> Cell::FormulaHandle() const {
    return kind_ == CellKind::Formula ? *payload_.formula : nullptr;
}

void Cell::SetValue(Value value) {
    if (const double* number = std::get_if<double>(&value)) {
        SetNumber(*number);
        return;
    }
    Clear();
    if (std::string* text = std::get_if<std::string>(&value)) {
        std::construct_at(&payload_.text, std::make_unique<std::string>(std::move(*text)));
        kind_ = CellKind::Text;
    } else if (const bool* boolean = std::get_if<bool>(&value)) {
        kind_ = CellKind::Boolean;
        code_ = *boolean ? 1 : 0;
    } else if (const ErrorValue* error = std::get_if<ErrorValue>(&value)) {
        kind_ = CellKind::Error;
        code_ = static_cast<std::uint8_t>(*error);
    }
}

void Cell::SetFormula(std::shared_ptr<Formula> formula) {
    Clear();
    if (!formula) {
        return;
    }
    std::construct_at(&payload_.formula,
                      std::make_unique<std::shared_ptr<Formula>>(std::move(formula)));
    kind_ = CellKind::Formula;
}

}  // namespace tarvo::sheet
