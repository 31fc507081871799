#!/usr/bin/python3
"""Checks a saved record-book workbook against the cells the engine held.

usage: check_saved_workbook.py WORKBOOK.xls EXPECTED.tsv [--libreoffice WORKDIR]

EXPECTED.tsv lines (tab-separated, rows and columns from 1):
  sheet  <position>  <name>
  merge  <position>  <first row>  <first column>  <last row>  <last column>
  cell   <position>  <row>  <column>  <kind n|s|b|e>  <formula 0|1>  <value>  <number format>

Reads WORKBOOK with xlrd and reports every difference. With --libreoffice it
also has LibreOffice convert the workbook to .ods (LibreOffice recalculates
an .xls workbook's formulas as it loads it) and compares each formula's
result with the one the workbook carries.
Exit status 0 when everything agrees.
"""
import math
import os
import sys
import zipfile
from xml.etree import ElementTree

import xlrd

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import office_convert  # noqa: E402

problems = []


def problem(text):
    problems.append(text)


def read_expected(path):
    sheets, merges, cells = {}, {}, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if parts[0] == "sheet":
                sheets[int(parts[1])] = parts[2]
            elif parts[0] == "merge":
                merges.setdefault(int(parts[1]), set()).add(tuple(int(p) for p in parts[2:6]))
            elif parts[0] == "cell":
                position, row, column = int(parts[1]), int(parts[2]), int(parts[3])
                cells.append((position, row, column, parts[4], parts[5] == "1", parts[6], parts[7]))
    return sheets, merges, cells


def number_format(book, cell):
    xf = book.xf_list[cell.xf_index]
    return book.format_map[xf.format_key].format_str


def cell_at(sheet, row, column):
    if row - 1 >= sheet.nrows or column - 1 >= sheet.ncols:
        return None
    return sheet.cell(row - 1, column - 1)


def same_value(kind, expected, cell):
    if kind == "n":
        return cell.ctype == xlrd.XL_CELL_NUMBER and float(expected) == cell.value
    if kind == "s":
        return cell.ctype == xlrd.XL_CELL_TEXT and expected == cell.value
    if kind == "b":
        return cell.ctype == xlrd.XL_CELL_BOOLEAN and int(expected) == cell.value
    if kind == "e":
        return cell.ctype == xlrd.XL_CELL_ERROR
    return cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK)


def check_saved(path, sheets, merges, cells):
    book = xlrd.open_workbook(path, formatting_info=True)
    names = book.sheet_names()
    if names != [sheets[p] for p in sorted(sheets)]:
        problem(f"sheet names {names} instead of {[sheets[p] for p in sorted(sheets)]}")
        return
    for position in sorted(sheets):
        sheet = book.sheet_by_index(position - 1)
        found = {(rlo + 1, clo + 1, rhi, chi) for rlo, rhi, clo, chi in sheet.merged_cells}
        if found != merges.get(position, set()):
            problem(f"{sheet.name}: merges {sorted(found)} instead of {sorted(merges.get(position, set()))}")
    for position, row, column, kind, _, value, fmt in cells:
        sheet = book.sheet_by_index(position - 1)
        cell = cell_at(sheet, row, column)
        where = f"{sheet.name}!R{row}C{column}"
        if cell is None:
            problem(f"{where}: missing")
            continue
        if not same_value(kind, value, cell):
            problem(f"{where}: {cell.value!r} (type {cell.ctype}) instead of {value!r} ({kind})")
        if number_format(book, cell) != fmt:
            problem(f"{where}: format {number_format(book, cell)!r} instead of {fmt!r}")


def read_ods_sheets(path):
    """Cells of each sheet of an .ods file as {(row, column): (type, value)}."""
    ns = {
        "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
        "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
        "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    }
    t = "{%s}" % ns["table"]
    o = "{%s}" % ns["office"]
    with zipfile.ZipFile(path) as z:
        root = ElementTree.fromstring(z.read("content.xml"))
    sheets = []
    for table in root.iter(t + "table"):
        cells, row = {}, 0
        for row_element in table.iter(t + "table-row"):
            rows = int(row_element.get(t + "number-rows-repeated", "1"))
            column = 0
            for cell in row_element:
                if cell.tag not in (t + "table-cell", t + "covered-table-cell"):
                    continue
                repeat = int(cell.get(t + "number-columns-repeated", "1"))
                kind = cell.get(o + "value-type")
                if kind is not None and cell.get(t + "formula") is not None:
                    if kind == "string":
                        value = "".join("".join(p.itertext()) for p in cell.iter("{%s}p" % ns["text"]))
                    elif kind == "boolean":
                        value = cell.get(o + "boolean-value")
                    else:
                        value = float(cell.get(o + "value"))
                    cells[(row + 1, column + 1)] = (kind, value)
                column += repeat
            row += rows
        sheets.append((table.get(t + "name"), cells))
    return sheets


def check_libreoffice(path, workdir, sheets, cells):
    """LibreOffice recalculates an .xls workbook's formulas as it loads it;
    its results, saved as .ods, must agree with the ones the file carries."""
    out_dir = os.path.join(workdir, "converted")
    ok, log, _ = office_convert.convert(path, "ods", out_dir)
    if not ok:
        problem(f"LibreOffice did not convert the workbook: {log}")
        return
    converted = os.path.join(out_dir, os.path.splitext(os.path.basename(path))[0] + ".ods")
    ods = read_ods_sheets(converted)
    if [name for name, _ in ods] != [sheets[p] for p in sorted(sheets)]:
        problem(f"LibreOffice: sheet names {[name for name, _ in ods]}")
        return
    formulas = 0
    for position, row, column, kind, is_formula, value, _ in cells:
        if not is_formula:
            continue
        formulas += 1
        where = f"LibreOffice {sheets[position]}!R{row}C{column}"
        found = ods[position - 1][1].get((row, column))
        if found is None:
            problem(f"{where}: no formula result")
        elif kind == "n":
            if found[0] not in ("float", "percentage", "currency") or not math.isclose(
                    found[1], float(value), rel_tol=1e-12, abs_tol=1e-12):
                problem(f"{where}: {found} instead of {value}")
        elif kind == "s":
            if found != ("string", value):
                problem(f"{where}: {found} instead of {value!r}")
        elif kind == "b":
            if found[0] != "boolean" or (found[1] == "true") != (value == "1"):
                problem(f"{where}: {found} instead of {value}")
    if formulas == 0:
        problem("no formula cells to compare")


def main(argv):
    if len(argv) not in (3, 5):
        print(__doc__)
        return 2
    sheets, merges, cells = read_expected(argv[2])
    check_saved(argv[1], sheets, merges, cells)
    if len(argv) == 5 and argv[3] == "--libreoffice":
        check_libreoffice(argv[1], argv[4], sheets, cells)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
