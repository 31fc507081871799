#!/usr/bin/python3
"""Checks a saved record-book workbook against the cells the engine held.

usage: check_saved_workbook.py WORKBOOK.xls EXPECTED.tsv [--libreoffice WORKDIR]

EXPECTED.tsv lines (tab-separated, rows and columns from 1):
  sheet  <position>  <name>
  merge  <position>  <first row>  <first column>  <last row>  <last column>
  cell   <position>  <row>  <column>  <kind n|s|b|e>  <formula 0|1>  <value>  <number format>

Reads WORKBOOK with xlrd and reports every difference. With --libreoffice it
also has LibreOffice convert the workbook (which recalculates its formulas)
and compares each formula's result with the one the workbook carries.
Exit status 0 when everything agrees.
"""
import math
import os
import subprocess
import sys

import xlrd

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


def check_libreoffice(path, workdir, sheets, cells):
    profile = "file://" + os.path.abspath(os.path.join(workdir, "profile"))
    out_dir = os.path.join(workdir, "converted")
    os.makedirs(out_dir, exist_ok=True)
    run = subprocess.run(
        ["soffice", f"-env:UserInstallation={profile}", "--headless", "--norestore",
         "--convert-to", "xls:MS Excel 97", "--outdir", out_dir, path],
        capture_output=True, text=True, timeout=240)
    converted = os.path.join(out_dir, os.path.basename(path))
    if run.returncode != 0 or not os.path.exists(converted):
        problem(f"LibreOffice did not convert the workbook: {run.returncode} {run.stdout} {run.stderr}")
        return
    book = xlrd.open_workbook(converted)
    if book.sheet_names() != [sheets[p] for p in sorted(sheets)]:
        problem(f"LibreOffice: sheet names {book.sheet_names()}")
        return
    formulas = 0
    for position, row, column, kind, is_formula, value, _ in cells:
        if not is_formula:
            continue
        formulas += 1
        cell = cell_at(book.sheet_by_index(position - 1), row, column)
        where = f"LibreOffice {sheets[position]}!R{row}C{column}"
        if cell is None:
            problem(f"{where}: missing")
        elif kind == "n":
            if cell.ctype != xlrd.XL_CELL_NUMBER or not math.isclose(
                    cell.value, float(value), rel_tol=1e-12, abs_tol=1e-12):
                problem(f"{where}: {cell.value!r} instead of {value}")
        elif not same_value(kind, value, cell):
            problem(f"{where}: {cell.value!r} instead of {value!r}")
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
