// libFuzzer entry for the .xls reader: any input is either read into a
// model or refused with a SheetError; nothing else may happen (no crash,
// no other exception, no hang, no unbounded allocation).
#include <cstddef>
#include <cstdint>
#include <span>

#include "tarvo/sheet/formula.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo::sheet;
    try {
        WorkbookModel book =
            xls::DecodeWorkbook(std::span<const std::uint8_t>(data, size), "fuzz.xls");
        // The formulas the reader accepted must be printable formula text.
        for (const auto& sheet : book.sheets) {
            for (const Row& row : sheet->rows) {
                for (const Cell& cell : row.cells) {
                    if (cell.formula)
                        (void)FormulaText(cell.formula->tokens);
                }
            }
        }
    } catch (const SheetError&) {
    }
    return 0;
}
