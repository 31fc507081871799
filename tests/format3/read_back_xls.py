"""Prints what an independent reader sees in a saved Format 3 workbook.

Usage: read_back_xls.py FILE.xls
One line per item, sorted: "sheet NAME", "cell A9 1.0" (numbers as repr,
texts as "text:..."), "merge A9:A10", "format C9 0.00000".
"""
import sys

import xlrd


def address(row, column):
    return "%s%d" % (chr(ord("A") + column), row + 1)


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    lines = []
    for sheet in book.sheets():
        lines.append("sheet %s" % sheet.name)
        for row in range(sheet.nrows):
            for column in range(sheet.ncols):
                cell = sheet.cell(row, column)
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    lines.append("cell %s %r" % (address(row, column), cell.value))
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    lines.append("cell %s text:%s" % (address(row, column), cell.value))
                if cell.ctype != xlrd.XL_CELL_EMPTY or row >= 6:
                    xf = book.xf_list[cell.xf_index]
                    code = book.format_map[xf.format_key].format_str
                    lines.append("format %s %s" % (address(row, column), code))
        for first_row, last_row, first_col, last_col in sheet.merged_cells:
            lines.append("merge %s:%s" % (address(first_row, first_col),
                                          address(last_row - 1, last_col - 1)))
    sys.stdout.write("".join(line + "\n" for line in sorted(lines)))


if __name__ == "__main__":
    main(sys.argv[1])
