#pragma once
// UTF-8 (the model's text) to UTF-16 (the file's text).
#include <string>
#include <string_view>

namespace tarvo::sheet::xls {

// Converts UTF-8 to UTF-16; malformed input becomes U+FFFD so a damaged text
// never stops a save.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Shortens a UTF-16 text to at most `maxUnits` code units without splitting a
// surrogate pair.
std::u16string TruncateUtf16(std::u16string text, std::size_t maxUnits);

}  // namespace tarvo::sheet::xls
