// LOCAL ONLY, not committed: stands in for the reader until it lands.
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"
namespace tarvo::sheet::xls {
WorkbookModel DecodeWorkbook(std::span<const std::uint8_t>, const std::string& n) { throw SheetError("reader missing: " + n); }
WorkbookModel ReadWorkbookFile(const std::filesystem::path& p) { throw SheetError("reader missing: " + p.string()); }
}
