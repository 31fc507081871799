#include "defined_names.h"

#include <algorithm>
#include <vector>

#include "record_ids.h"

namespace tarvo::sheet::xls::biff {
namespace {

struct DefinedName {
    std::uint8_t builtIn;
    int sheet;  // 0-based
    CellArea area;
};

void WriteName(RecordStream& out, const DefinedName& name, std::uint16_t externIndex) {
    ByteWriter formula;
    formula.U8(0x3B);  // tArea3d, reference class
    formula.U16(externIndex);
    formula.U16(static_cast<std::uint16_t>(name.area.firstRow - 1));
    formula.U16(static_cast<std::uint16_t>(name.area.lastRow - 1));
    formula.U16(static_cast<std::uint16_t>(name.area.firstColumn - 1));  // absolute
    formula.U16(static_cast<std::uint16_t>(name.area.lastColumn - 1));

    ByteWriter w;
    w.U16(0x0020);  // built-in name
    w.U8(0);        // no shortcut key
    w.U8(1);        // name length: the one-character built-in code
    w.U16(static_cast<std::uint16_t>(formula.Size()));
    w.U16(0);
    w.U16(static_cast<std::uint16_t>(name.sheet + 1));  // local to its sheet (1-based)
    w.U8(0);                                            // menu text
    w.U8(0);                                            // description
    w.U8(0);                                            // help topic
    w.U8(0);                                            // status bar text
    w.U8(0);                                            // 8-bit characters
    w.U8(name.builtIn);
    w.Bytes(formula.View());
    out.Add(record::kName, w);
}

}  // namespace

void WriteDefinedNames(RecordStream& out, const WorkbookModel& book) {
    std::vector<DefinedName> names;
    const int sheetCount = static_cast<int>(book.sheets.size());
    for (int i = 0; i < sheetCount; ++i) {
        if (const auto& area = book.sheets[i]->printArea) {
            names.push_back({kPrintAreaName, i, *area});
        }
    }
    for (int i = 0; i < sheetCount; ++i) {
        if (const auto& rows = book.sheets[i]->printTitleRows) {
            names.push_back(
                {kPrintTitlesName, i, CellArea{rows->first, 1, rows->second, kMaxColumns}});
        }
    }
    if (names.empty()) {
        return;
    }

    // One EXTERNSHEET entry per sheet referred to, in sheet order.
    std::vector<int> referenced;
    for (const auto& n : names) {
        referenced.push_back(n.sheet);
    }
    std::sort(referenced.begin(), referenced.end());
    referenced.erase(std::unique(referenced.begin(), referenced.end()), referenced.end());

    ByteWriter supbook;
    supbook.U16(static_cast<std::uint16_t>(sheetCount));
    supbook.U16(0x0401);  // this workbook
    out.Add(record::kSupBook, supbook);

    ByteWriter extern_;
    extern_.U16(static_cast<std::uint16_t>(referenced.size()));
    for (int sheet : referenced) {
        extern_.U16(0);  // the SUPBOOK above
        extern_.U16(static_cast<std::uint16_t>(sheet));
        extern_.U16(static_cast<std::uint16_t>(sheet));
    }
    out.AddContinued(record::kExternSheet, extern_.View());

    for (const auto& n : names) {
        const auto at =
            std::lower_bound(referenced.begin(), referenced.end(), n.sheet) - referenced.begin();
        WriteName(out, n, static_cast<std::uint16_t>(at));
    }
}

}  // namespace tarvo::sheet::xls::biff
