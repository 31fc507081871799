#!/usr/bin/python3
"""--mark-limits read back with xlrd: exactly the over-limit cells are red.

usage: check_marks.py TARVOREPORT-CLI

Writes a measurement file whose stations go over chosen limits, converts it
to Formats 1 and 2 with and without --mark-limits (with the check table), and
reads every workbook with xlrd. The cells whose font is red must be exactly
the cells that show the over-limit station values the table lists (where each
value shows is worked out here, from the layouts' rows and columns, not taken
from the program); apart from the font colour of those cells, the workbooks
with and without marks must hold the same values and formats, and the
workbooks without marks must have no red cell. Exit status 0 when all agree.
"""
import csv
import os
import subprocess
import sys
import tempfile

import xlrd

RED = (255, 0, 0)
problems = []


def problem(text):
    problems.append(text)


# ---------- the measurement file ----------

def reading_line(point, kind, distance_m, reading_m):
    """A reading line of the 8-digit form, unit digit 8 (0.01 mm)."""
    distance = round(distance_m * 100000)
    reading = round(reading_m * 100000)
    return ("110001+%8s 32...8+%08d %s.08+%08d " % (point.rjust(8, "0"), distance, kind, reading))


CLOSING = "110001+00000057 573.08+00000000 83..08+00125000 "


def station(back, fore, b1, f1, b2, f2, db1=20.0, df1=20.0, db2=20.0, df2=20.0):
    return [
        reading_line(back, "331", db1, b1),
        reading_line(fore, "332", df1, f1),
        reading_line(fore, "336", df2, f2),
        reading_line(back, "335", db2, b2),
        CLOSING,
    ]


def run(stations):
    lines = ["410001+?......2 ", "110001+0000000A 83..08+00125000 "]
    for s in stations:
        lines += s
    return lines


def measurement_lines():
    # Run 1, under 二等: a long back sight (station 1), a reading above 2.80 m
    # (2), a distance difference of 1.6 m (3), two height differences 0.7 mm
    # apart (4), 5.5 mm apart (5), then differences of 1.4 m that take the
    # running sum past 6.0 m from station 9 on; 12 stations in all, so the
    # repeated CW heading after station 9 moves stations 10 to 12 down. Under
    # 四等 only station 5 and the sum at station 12 (11.4 m; 10.0 m at station
    # 11 is its limit) are over.
    first = [
        station("A", "1", 1.5, 1.0, 1.5, 1.0, db1=51.0, df1=51.0),
        station("1", "2", 2.85, 1.0, 2.85, 1.0),
        station("2", "3", 1.5, 1.0, 1.5, 1.0, db1=21.6, db2=21.6),
        station("3", "4", 1.5, 1.0, 1.5, 1.0007),
        station("4", "5", 1.5, 1.0, 1.5, 1.0055),
    ]
    for k in range(7):
        first.append(station(str(5 + k), str(6 + k), 1.5, 1.0, 1.5, 1.0, db1=21.4, db2=21.4))
    # Run 2, the same line back: nothing over at its stations.
    second = [station("B", "C", 1.2, 1.1, 1.2, 1.1), station("C", "A", 1.2, 1.1, 1.2, 1.1)]
    return run(first) + run(second)


# ---------- where each layout shows a value (rows and columns from 0) ----------

FORMAT1_CELLS = {  # row offset in the station block, column
    "视线长度（后视1）": [(0, 2)], "视线长度（后视2）": [(0, 3)],
    "视线长度（前视1）": [(1, 2)], "视线长度（前视2）": [(1, 3)],
    "视线高度（后视1）": [(0, 4)], "视线高度（后视2）": [(0, 5)],
    "视线高度（前视1）": [(1, 4)], "视线高度（前视2）": [(1, 5)],
    "前后视距差": [(2, 2)], "前后视距累积差": [(2, 3)],
}
FORMAT1_HEIGHT_DIFFS = {"first": [(2, 4), (2, 5)], "third": [(2, 6)]}

FORMAT2_CELLS = {
    "视线高度（后视1）": [(0, 6)], "视线高度（后视2）": [(0, 7)],
    "视线高度（前视1）": [(1, 6)], "视线高度（前视2）": [(1, 7)],
    "视线长度（后视1）": [(2, 1)], "视线长度（后视2）": [(2, 1)],
    "视线长度（前视1）": [(2, 3)], "视线长度（前视2）": [(2, 3)],
    "两次观测高差之差": [(2, 8)],
    "前后视距差": [(3, 1)], "前后视距累积差": [(3, 3)],
}


def format1_cells(station_number, what, group):
    top = 8 + 3 * (station_number - 1)
    offsets = FORMAT1_HEIGHT_DIFFS[group] if what == "两次观测高差之差" else FORMAT1_CELLS[what]
    return [(top + r, c) for r, c in offsets]


def format2_cells(station_number, what):
    top = 11 + 4 * (station_number - 1) + 4 * (station_number // 10)
    return [(top + r, c) for r, c in FORMAT2_CELLS[what]]


# ---------- reading the workbooks ----------

def red_cells(book, sheet):
    found = set()
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            xf = book.xf_list[sheet.cell_xf_index(r, c)]
            colour = book.font_list[xf.font_index].colour_index
            if book.colour_map.get(colour) == RED:
                found.add((r, c))
    return found


def cell_look(book, sheet, r, c):
    """Everything of a cell apart from its font colour."""
    cell = sheet.cell(r, c)
    xf = book.xf_list[sheet.cell_xf_index(r, c)]
    font = book.font_list[xf.font_index]
    b = xf.border
    return (cell.ctype, cell.value, book.format_map[xf.format_key].format_str, font.name,
            font.height, font.bold, xf.alignment.hor_align, xf.alignment.vert_align,
            b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style)


def compare(plain_path, marked_path, expected_by_sheet):
    plain = xlrd.open_workbook(plain_path, formatting_info=True)
    marked = xlrd.open_workbook(marked_path, formatting_info=True)
    if plain.sheet_names() != marked.sheet_names():
        problem("%s: sheets differ" % marked_path)
        return
    for index, name in enumerate(plain.sheet_names()):
        ps, ms = plain.sheet_by_index(index), marked.sheet_by_index(index)
        where = "%s, sheet %s" % (os.path.basename(marked_path), name)
        if red_cells(plain, ps):
            problem("%s: red cells without --mark-limits" % where)
        expected = expected_by_sheet.get(name, set())
        red = red_cells(marked, ms)
        if red != expected:
            problem("%s: red %s, expected %s" % (where, sorted(red), sorted(expected)))
        if (ps.nrows, ps.ncols) != (ms.nrows, ms.ncols):
            problem("%s: size differs" % where)
            continue
        for r in range(ps.nrows):
            for c in range(ps.ncols):
                if cell_look(plain, ps, r, c) != cell_look(marked, ms, r, c):
                    problem("%s: cell (%d, %d) differs beyond its colour" % (where, r, c))
        if ps.merged_cells != ms.merged_cells:
            problem("%s: merged areas differ" % where)


def over_items(csv_path):
    with open(csv_path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    return [row for row in rows[1:] if row[7] == "超限" and row[2].isdigit()]


def convert(cli, folder, layout, grade, name, marks):
    args = [cli, "--format", layout, "--grade", grade, "--force", "-o",
            os.path.join(folder, name + ".xls"), os.path.join(folder, "line.tqr")]
    if marks:
        args[1:1] = ["--mark-limits", "--check-report", os.path.join(folder, name + ".csv")]
    done = subprocess.run(args, capture_output=True, text=True)
    want = 3 if marks else 0
    if done.returncode != want:
        problem("%s: exit status %d, expected %d: %s" % (" ".join(args[1:]), done.returncode,
                                                        want, done.stderr))


def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="tarvo-marks-") as folder:
        with open(os.path.join(folder, "line.tqr"), "w", newline="\r\n") as f:
            f.write("\n".join(measurement_lines()) + "\n")
        for grade, group, expected_over in (("二等", "first", 11), ("四等", "third", 2)):
            # Format 1: one workbook, one sheet per run, in run order.
            convert(cli, folder, "1", grade, "plain1", False)
            convert(cli, folder, "1", grade, "marked1", True)
            items = over_items(os.path.join(folder, "marked1.csv"))
            if len(items) != expected_over:
                problem("%s: %d station items over, expected %d" % (grade, len(items),
                                                                   expected_over))
            book = xlrd.open_workbook(os.path.join(folder, "marked1.xls"))
            names = book.sheet_names()
            expected = {}
            for row in items:
                sheet = names[int(row[1]) - 1]
                expected.setdefault(sheet, set()).update(
                    format1_cells(int(row[2]), row[3], group))
            compare(os.path.join(folder, "plain1.xls"), os.path.join(folder, "marked1.xls"),
                    expected)
            # Format 2: a workbook per run, the stations on "line_go".
            convert(cli, folder, "2", grade, "plain2", False)
            convert(cli, folder, "2", grade, "marked2", True)
            for run_number in (1, 2):
                expected = set()
                for row in over_items(os.path.join(folder, "marked2.csv")):
                    if int(row[1]) == run_number:
                        expected.update(format2_cells(int(row[2]), row[3]))
                compare(os.path.join(folder, "plain2-%d.xls" % run_number),
                        os.path.join(folder, "marked2-%d.xls" % run_number),
                        {"line_go": expected})
    for text in problems:
        print(text)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
