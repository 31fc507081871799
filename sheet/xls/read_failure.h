#pragma once
// Why a workbook file could not be read. The container and record readers
// throw it; DecodeWorkbook turns it into a SheetError that names the file.
#include <stdexcept>
#include <string>

namespace tarvo::sheet::xls {

class ReadFailure : public std::runtime_error {
  public:
    enum class Kind {
        Empty,          // zero bytes
        Truncated,      // ends before what its own structures promise
        Corrupt,        // structures contradict each other
        Inconsistent,   // well formed, but breaks a rule the workbook model relies on
                        // (overlapping merged areas, two sheets of one name)
        Encrypted,      // protected by a password to open
        OldFormat,      // Excel 5.0/95 (BIFF5) or older
        OfficeOpenXml,  // an .xlsx (a ZIP package) under another name
        NotWorkbook,    // some other kind of file
    };
    ReadFailure(Kind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

[[noreturn]] inline void ThrowCorrupt(const std::string& detail) {
    throw ReadFailure(ReadFailure::Kind::Corrupt, detail);
}
[[noreturn]] inline void ThrowInconsistent(const std::string& detail) {
    throw ReadFailure(ReadFailure::Kind::Inconsistent, detail);
}
[[noreturn]] inline void ThrowTruncated(const std::string& detail) {
    throw ReadFailure(ReadFailure::Kind::Truncated, detail);
}

}  // namespace tarvo::sheet::xls
