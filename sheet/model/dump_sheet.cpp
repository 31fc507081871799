// A readable text form of a sheet for tests: values, formulas, what cells
// show, the attributes of their formats, sizes and merged areas.
#include <charconv>
#include <string>

#include "evaluator.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet {
namespace {

std::string Shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ValueText(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "blank"; }
        std::string operator()(double d) const { return "n:" + Shortest(d); }
        std::string operator()(const std::string& s) const { return "t:\"" + s + "\""; }
        std::string operator()(bool b) const { return b ? "b:TRUE" : "b:FALSE"; }
        std::string operator()(ErrorValue e) const { return std::string("e:") + ErrorText(e); }
    };
    return std::visit(Visitor{}, v);
}

const char* HorizontalName(HorizontalAlignment a) {
    static const char* const kNames[] = {"general", "left",    "centre",       "right",
                                         "fill",    "justify", "centre-across"};
    return kNames[static_cast<int>(a)];
}

const char* VerticalName(VerticalAlignment a) {
    static const char* const kNames[] = {"top", "centre", "bottom", "justify"};
    return kNames[static_cast<int>(a)];
}

const char* LineName(LineStyle s) {
    static const char* const kNames[] = {"none",
                                         "thin",
                                         "medium",
                                         "dashed",
                                         "dotted",
                                         "thick",
                                         "double",
                                         "hair",
                                         "medium-dashed",
                                         "dash-dot",
                                         "medium-dash-dot",
                                         "dash-dot-dot",
                                         "medium-dash-dot-dot",
                                         "slanted-dash-dot"};
    return kNames[static_cast<int>(s)];
}

std::string ColourText(const ColourIndex& c) {
    return c ? std::to_string(*c) : "auto";
}

std::string BorderText(const char* side, const BorderLine& line) {
    if (line.style == LineStyle::None) {
        return {};
    }
    std::string out = std::string(side) + ":" + LineName(line.style);
    if (line.colour) {
        out += "/" + ColourText(line.colour);
    }
    return out;
}

std::string FormatText(const CellFormat& f, const CellFormat& base) {
    std::string out;
    auto add = [&out](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
    if (f.numberFormat != base.numberFormat) {
        add("nf=" + f.numberFormat);
    }
    if (f.horizontal != base.horizontal) {
        add(std::string("h=") + HorizontalName(f.horizontal));
    }
    if (f.vertical != base.vertical) {
        add(std::string("v=") + VerticalName(f.vertical));
    }
    if (f.wrapText != base.wrapText) {
        add(f.wrapText ? "wrap" : "nowrap");
    }
    if (f.font.name != base.font.name) {
        add("font=" + f.font.name);
    }
    if (f.font.heightTwips != base.font.heightTwips) {
        add("size=" + Shortest(f.font.heightTwips / 20.0));
    }
    if (f.font.bold != base.font.bold) {
        add(f.font.bold ? "bold" : "notbold");
    }
    if (f.font.italic != base.font.italic) {
        add(f.font.italic ? "italic" : "notitalic");
    }
    if (f.font.underline != base.font.underline) {
        add("underline=" + std::to_string(static_cast<int>(f.font.underline)));
    }
    if (f.font.strikeout != base.font.strikeout) {
        add(f.font.strikeout ? "strikeout" : "nostrikeout");
    }
    if (f.font.colour != base.font.colour) {
        add("colour=" + ColourText(f.font.colour));
    }
    if (f.left != base.left || f.right != base.right || f.top != base.top ||
        f.bottom != base.bottom) {
        std::string borders;
        for (const std::string& side : {BorderText("L", f.left), BorderText("R", f.right),
                                        BorderText("T", f.top), BorderText("B", f.bottom)}) {
            if (!side.empty()) {
                borders += (borders.empty() ? "" : ",") + side;
            }
        }
        add("border=" + (borders.empty() ? std::string("none") : borders));
    }
    if (f.fill != base.fill) {
        add("fill=" + ColourText(f.fill));
    }
    if (f.locked != base.locked) {
        add(f.locked ? "locked" : "unlocked");
    }
    return out;
}

}  // namespace

std::string DumpSheet(const WorkbookModel& book, const WorksheetModel& sheet) {
    const CellFormat& base = book.formats.Get(0);
    detail::Evaluator evaluator;  // one pass for the whole sheet
    std::string out = "sheet \"" + sheet.name + "\"\n";
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const Row& row = sheet.rows[r];
        const int rowNumber = static_cast<int>(r + 1);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const Cell& cell = row.cells[c];
            const int column = static_cast<int>(c + 1);
            const std::string format = FormatText(book.formats.Get(cell.format), base);
            if (cell.IsEmpty() && format.empty()) {
                continue;
            }
            std::string line = ColumnName(column) + std::to_string(rowNumber) + ": ";
            const Value value =
                cell.HasFormula()
                    ? evaluator.EvaluateFormula(sheet, rowNumber, column, *cell.GetFormula())
                    : cell.GetValue();
            if (cell.HasFormula()) {
                line += "f:" + FormulaText(cell.GetFormula()->tokens) + " -> " + ValueText(value);
            } else {
                line += ValueText(value);
            }
            if (!cell.IsEmpty()) {
                line +=
                    " \"" + DisplayText(value, book.formats.Get(cell.format).numberFormat) + "\"";
            }
            if (!format.empty()) {
                line += " {" + format + "}";
            }
            out += line + "\n";
        }
    }
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const Row& row = sheet.rows[r];
        std::string line;
        if (row.heightTwips) {
            line += " height=" + Shortest(*row.heightTwips / 20.0);
        }
        if (row.hidden) {
            line += " hidden";
        }
        if (row.format) {
            const std::string format = FormatText(book.formats.Get(*row.format), base);
            line += " {" + format + "}";
        }
        if (!line.empty()) {
            out += "row " + std::to_string(r + 1) + ":" + line + "\n";
        }
    }
    for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
        const ColumnInfo& info = sheet.columns[c];
        if (info.width256) {
            out += "column " + ColumnName(static_cast<int>(c + 1)) +
                   ": width=" + Shortest(*info.width256 / 256.0) + (info.hidden ? " hidden" : "") +
                   "\n";
        }
    }
    for (const CellArea& m : sheet.merges) {
        out += "merge " + ColumnName(m.firstColumn) + std::to_string(m.firstRow) + ":" +
               ColumnName(m.lastColumn) + std::to_string(m.lastRow) + "\n";
    }
    return out;
}

}  // namespace tarvo::sheet
