#pragma once
// The fourteen report header fields as the command-line tool takes them: an
// option each, and the same fields from a key=value file whose keys are the
// field names of ReportHeader.
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tarvo/reports/report_header.h"

namespace tarvo::cli {

struct HeaderField {
    const char* key;     // in a header file: the ReportHeader field name
    const char* option;  // on the command line, without "--"
    const char* label;   // what the field is, for --help
    std::string reports::ReportHeader::*member;
};

inline constexpr std::size_t kHeaderFieldCount = 14;
// In the order of ReportHeader.
const std::array<HeaderField, kHeaderFieldCount>& HeaderFields();

// Values given for some of the fields, by position in HeaderFields().
using PartialHeader = std::array<std::optional<std::string>, kHeaderFieldCount>;

// A header file that cannot be read or used; the message names file and line.
class HeaderFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Lines "key=value" (UTF-8, an optional byte order mark, LF or CRLF); blanks
// around key and value are dropped; empty lines and lines starting with '#'
// are skipped. An unknown key, a line without '=' or text that is not UTF-8
// is an error. A key given twice keeps its last value.
PartialHeader ParseHeaderFile(std::string_view text, const std::string& nameForMessages);
PartialHeader ReadHeaderFile(const std::filesystem::path& path);

// The header to report with: a field from the command line wins over the
// file; a field given nowhere stays empty (the report command's defaults then
// apply), except the date, which is `today` then.
reports::ReportHeader MergeHeader(const PartialHeader& fromFile,
                                  const PartialHeader& fromCommandLine, const std::string& today);

bool IsValidUtf8(std::string_view text);

}  // namespace tarvo::cli
