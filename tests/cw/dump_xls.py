"""Prints what xlrd reads from an .xls file, one fact per line:
sheet<TAB>index<TAB>name, cell<TAB>sheet<TAB>row<TAB>column<TAB>kind<TAB>value,
merge<TAB>sheet<TAB>first row<TAB>first column<TAB>last row<TAB>last column.
Rows, columns and sheets count from 1; blank cells are left out."""
import sys

import xlrd


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    kinds = {xlrd.XL_CELL_NUMBER: "n", xlrd.XL_CELL_TEXT: "s",
             xlrd.XL_CELL_BOOLEAN: "b", xlrd.XL_CELL_ERROR: "e"}
    out = []
    for index in range(book.nsheets):
        sheet = book.sheet_by_index(index)
        out.append("sheet\t%d\t%s" % (index + 1, sheet.name))
        for row in range(sheet.nrows):
            for column in range(sheet.ncols):
                cell = sheet.cell(row, column)
                kind = kinds.get(cell.ctype)
                if kind is None:
                    continue
                value = repr(cell.value) if kind == "n" else str(cell.value)
                out.append("cell\t%d\t%d\t%d\t%s\t%s" % (index + 1, row + 1, column + 1, kind, value))
        for first_row, end_row, first_column, end_column in sheet.merged_cells:
            out.append("merge\t%d\t%d\t%d\t%d\t%d" % (index + 1, first_row + 1, first_column + 1,
                                                     end_row, end_column))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
