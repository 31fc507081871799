#pragma once
#include <stdexcept>
#include <string>

namespace tarvo::sheet {

// The one error type of the engine. Its message is fit for a message box and,
// like the program's other texts, Chinese.
class SheetError : public std::runtime_error {
  public:
    explicit SheetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tarvo::sheet
