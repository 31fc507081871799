#pragma once
// Writing the words of a .tqr record: a 6-character head (index block and
// unit digit), the sign, the data field (8 or 16 digits) and one blank. In the
// 16-digit form a line begins with '*'.
#include <cstdint>
#include <string>
#include <string_view>

#include "tarvo/tools/measurement_generator.h"

namespace tarvo::tools {

class WordWriter {
  public:
    explicit WordWriter(DigitForm form) : form_(form) {}

    int dataDigits() const { return form_ == DigitForm::Eight ? 8 : 16; }
    std::string_view LineStart() const { return form_ == DigitForm::Eight ? "" : "*"; }

    // A word holding an integer; throws std::range_error when it does not fit.
    std::string Value(std::string_view head, std::int64_t value) const;
    // A word with a ready data text, padded on the left with '.' to the width.
    std::string Text(std::string_view head, char sign, std::string_view data) const;

  private:
    DigitForm form_;
};

}  // namespace tarvo::tools
