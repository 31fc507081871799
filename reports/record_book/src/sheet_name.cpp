// Sheet names the .xls format accepts, made from texts that come from the field.
#include <string>

#include "tarvo/reports/record_book/sheet_name.h"

namespace tarvo::reports::record_book {

namespace {

constexpr std::size_t kMaxNameLength = 31;  // in UTF-16 units, as the file counts them

bool Refused(char c) {
    switch (c) {
        case ':':
        case '\\':
        case '/':
        case '?':
        case '*':
        case '[':
        case ']':
            return true;
        default:
            return false;
    }
}

// Length in bytes of the well-formed UTF-8 sequence at `i`, or 1 for a byte
// that does not start one (it then stands alone).
std::size_t SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 1 || i + length > text.size() || byte(1) < low || byte(1) > high) {
        return 1;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

}  // namespace

std::string MendSheetName(const std::string& wanted) {
    std::string name;
    std::size_t units = 0;
    for (std::size_t i = 0; i < wanted.size() && units < kMaxNameLength;) {
        const std::size_t length = SequenceLength(wanted, i);
        const std::size_t needed = length == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
        if (units + needed > kMaxNameLength) {
            break;
        }
        if (length == 1) {
            const unsigned char c = static_cast<unsigned char>(wanted[i]);
            // Stray bytes and control characters cannot stand in a name either.
            name += (Refused(wanted[i]) || c >= 0x80 || c < 0x20) ? '_' : wanted[i];
        } else {
            name.append(wanted, i, length);
        }
        units += needed;
        i += length;
    }
    if (!name.empty() && name.back() == '\'') {
        name.back() = '_';
    }
    return name;
}

}  // namespace tarvo::reports::record_book
