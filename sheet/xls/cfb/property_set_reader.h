#pragma once
// The document title from the summary information stream of a compound
// document (a property set), for the model's file properties.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tarvo::sheet::xls::cfb {

// The title as UTF-8, or nullopt when the stream has none or holds it in a
// code page other than UTF-16, UTF-8 or plain ASCII. Never throws: a damaged
// property set only loses the title.
std::optional<std::string> ReadSummaryTitle(std::span<const std::uint8_t> stream);

}  // namespace tarvo::sheet::xls::cfb
