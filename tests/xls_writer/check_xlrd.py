#!/usr/bin/python3
"""Reads a workbook written by TarvoReport with xlrd (formatting_info=True)
and compares it with the expectations the test wrote: values, formula
results, merges, fonts, number formats, alignment and border codes, widths,
heights, print titles and areas, the selected sheet and the 60,000-row sheet.

usage: check_xlrd.py WORKBOOK.xls EXPECTATIONS.json
Prints every mismatch; exits 1 if there was any."""
import json
import sys

import xlrd

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        if len(failures) <= 60:
            print("MISMATCH:", what)


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    with open(sys.argv[2], encoding="utf-8") as f:
        exp = json.load(f)

    check(book.biff_version == 80, "BIFF version %r" % book.biff_version)
    check(book.sheet_names() == exp["sheets"], "sheet names %r" % book.sheet_names())
    selected = [i for i in range(book.nsheets) if book.sheet_by_index(i).sheet_selected]
    shown = [i for i in range(book.nsheets) if book.sheet_by_index(i).sheet_visible]
    check(selected == [exp["active"]], "selected sheets %r" % selected)
    check(shown == [exp["active"]], "shown sheets %r" % shown)

    error_codes = {v: k for k, v in xlrd.error_text_from_code.items()}
    for e in exp["cells"]:
        sh = book.sheet_by_index(e["s"])
        where = "%s!R%dC%d" % (exp["sheets"][e["s"]], e["r"] + 1, e["c"] + 1)
        if e["r"] >= sh.nrows or e["c"] >= sh.ncols:
            check(False, where + " missing")
            continue
        cell = sh.cell(e["r"], e["c"])
        t = e["t"]
        if t == "number":
            check(cell.ctype == xlrd.XL_CELL_NUMBER and cell.value == e["v"],
                  "%s number %r != %r" % (where, cell.value, e["v"]))
        elif t == "text":
            check(cell.ctype == xlrd.XL_CELL_TEXT and cell.value == e["v"],
                  "%s text %r != %r" % (where, cell.value, e["v"]))
        elif t == "bool":
            check(cell.ctype == xlrd.XL_CELL_BOOLEAN and cell.value == e["v"], "%s bool %r" % (where, cell.value))
        elif t == "error":
            check(cell.ctype == xlrd.XL_CELL_ERROR and cell.value == e["v"], "%s error %r" % (where, cell.value))
        elif t == "blank":
            check(cell.ctype == xlrd.XL_CELL_BLANK, "%s blank, got type %r" % (where, cell.ctype))
        # Format facts absent from an expectation are not checked.
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        if "font" in e:
            check(font.name == e["font"], "%s font %r" % (where, font.name))
        if "height" in e:
            check(font.height == e["height"], "%s font height %r" % (where, font.height))
        if "bold" in e:
            check(bool(font.bold) == e["bold"] and font.weight == (700 if e["bold"] else 400),
                  "%s bold %r/%r" % (where, font.bold, font.weight))
        if "fmt" in e:
            fmt = book.format_map[xf.format_key].format_str
            check(fmt == e["fmt"], "%s number format %r != %r" % (where, fmt, e["fmt"]))
        al = xf.alignment
        if "h" in e:
            check(al.hor_align == e["h"], "%s horizontal %r != %r" % (where, al.hor_align, e["h"]))
        if "va" in e:
            check(al.vert_align == e["va"], "%s vertical %r != %r" % (where, al.vert_align, e["va"]))
        if "wrap" in e:
            check(bool(al.text_wrapped) == e["wrap"], "%s wrap %r" % (where, al.text_wrapped))
        b = xf.border
        got = [b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style]
        if "b" in e:
            check(got == e["b"], "%s borders %r != %r" % (where, got, e["b"]))
        colours = [b.left_colour_index, b.right_colour_index, b.top_colour_index, b.bottom_colour_index]
        for style, colour in zip(got, colours):
            if style:
                check(colour == 64, "%s border colour %r (automatic is 64)" % (where, colour))
        if "fill" in e and e["fill"] is not None:
            check(xf.background.fill_pattern == 1 and xf.background.pattern_colour_index == e["fill"],
                  "%s fill %r/%r" % (where, xf.background.fill_pattern, xf.background.pattern_colour_index))
        elif "fill" in e:
            check(xf.background.fill_pattern == 0, "%s unexpected fill" % where)

    for si, areas in enumerate(exp.get("merges", [])):
        sh = book.sheet_by_index(si)
        want = sorted((r1, r2 + 1, c1, c2 + 1) for r1, r2, c1, c2 in areas if (r1, c1) != (r2, c2))
        check(sorted(sh.merged_cells) == want,
              "sheet %d merges: %d read, %d expected" % (si, len(sh.merged_cells), len(want)))

    for si, c, w in exp.get("widths", []):
        info = book.sheet_by_index(si).colinfo_map.get(c)
        check(info is not None and info.width == w, "sheet %d column %d width %r" % (si, c, info and info.width))
    for si, r, h in exp.get("heights", []):
        info = book.sheet_by_index(si).rowinfo_map.get(r)
        check(info is not None and info.height == h, "sheet %d row %d height %r" % (si, r, info and info.height))

    for si, r in exp.get("hidden_rows", []):
        info = book.sheet_by_index(si).rowinfo_map.get(r)
        check(info is not None and info.hidden, "sheet %d row %d not hidden" % (si, r))
    for si, c in exp.get("hidden_columns", []):
        info = book.sheet_by_index(si).colinfo_map.get(c)
        check(info is not None and info.hidden, "sheet %d column %d not hidden" % (si, c))
    hidden_rows = set(tuple(x) for x in exp.get("hidden_rows", []))
    for si in range(book.nsheets):
        for r, info in book.sheet_by_index(si).rowinfo_map.items():
            if info.hidden and (si, r) not in hidden_rows:
                check(False, "sheet %d row %d hidden" % (si, r))

    # Whole-row formats in ROW records; whole-sheet formats in COLINFO for
    # every column.
    for si, r, h, wrap in exp.get("row_formats", []):
        info = book.sheet_by_index(si).rowinfo_map.get(r)
        xf = book.xf_list[info.xf_index] if info is not None and info.has_default_xf_index else None
        check(xf is not None and xf.alignment.hor_align == h and bool(xf.alignment.text_wrapped) == wrap,
              "sheet %d row %d format" % (si, r))
    for si, h, wrap in exp.get("sheet_formats", []):
        colinfo = book.sheet_by_index(si).colinfo_map
        for c in range(256):
            info = colinfo.get(c)
            xf = book.xf_list[info.xf_index] if info is not None else None
            if xf is None or xf.alignment.hor_align != h or bool(xf.alignment.text_wrapped) != wrap:
                check(False, "sheet %d column %d lacks the sheet format" % (si, c))
                break

    def area_of(name_key, scope):
        for n in book.name_map.get(name_key, []):
            if n.scope == scope:
                return n.area2d(clipped=False)
        return None

    for si, r1, r2 in exp.get("print_titles", []):
        a = area_of("print_titles", si)
        check(a is not None and a[1:] == (r1, r2 + 1, 0, 256), "sheet %d print titles %r" % (si, a and a[1:]))
        check(a is not None and a[0].name == exp["sheets"][si], "print titles on the wrong sheet")
    for si, r1, r2, c1, c2 in exp.get("print_areas", []):
        a = area_of("print_area", si)
        check(a is not None and a[1:] == (r1, r2 + 1, c1, c2 + 1), "sheet %d print area %r" % (si, a and a[1:]))

    big = book.sheet_by_index(exp["big"]["sheet"]) if "big" in exp else None
    rows = exp["big"]["rows"] if big else 0
    if big:
        check(big.nrows == rows, "big sheet has %d rows" % big.nrows)
    for r in range(min(rows, big.nrows if big else 0)):
        n = r + 1
        row = big.row_values(r)
        if row[0] != n or row[1] != n * 0.25 or row[2] != n * 1.001:
            check(False, "big sheet row %d: %r" % (n, row))
        if n % 10 == 0 and row[3] != "点%d" % (n % 100):
            check(False, "big sheet row %d text %r" % (n, row[3]))
        if row[4:8] != [n * 1.001 + k for k in range(1, 5)]:
            check(False, "big sheet row %d: %r" % (n, row[4:8]))

    if failures:
        print("%d mismatches" % len(failures))
        return 1
    print("xlrd read everything as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
