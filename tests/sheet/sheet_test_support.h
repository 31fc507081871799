#pragma once
// A fresh engine with one new workbook, for the engine's tests.
#include <string>

#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::sheet::testing {

struct Engine {
    Application app;
    Workbook book;
    Worksheet sheet;

    Engine() {
        StartApplication(app);
        book = app.GetWorkbooks().AddWorkbook();
        sheet = book.GetWorksheets().GetSheet(1);
    }
    std::string Dump() { return DumpSheet(book.Model(), sheet.Model()); }
    std::string Text(int row, int column) {
        return sheet.GetCells().GetCell(row, column).GetText();
    }
    const Cell* Find(int row, int column) { return sheet.Model().FindCell(row, column); }
    std::string FormulaAt(int row, int column) {
        const Cell* cell = Find(row, column);
        return cell && cell->HasFormula() ? FormulaText(cell->GetFormula()->tokens)
                                          : std::string("(none)");
    }
    void InsertRowsAt(int row, int count) {
        const std::string a = "A" + std::to_string(row);
        Range r = sheet.GetRange(a, a).GetEntireRow();
        for (int i = 0; i < count; ++i) {
            r.InsertCells(i == 0 ? -4121 : 1);
        }
    }
};

}  // namespace tarvo::sheet::testing
