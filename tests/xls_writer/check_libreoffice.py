#!/usr/bin/python3
"""Converts a workbook written by TarvoReport with LibreOffice (headless,
with its own empty profile, through tests/support/office_convert.py) to .xlsx and to .csv, and compares what
LibreOffice read with the expectations the test wrote: values, formula
results, merges, fonts, number formats, alignment, borders, the document
title, and the shown texts of the first sheet.

usage: check_libreoffice.py WORKBOOK.xls EXPECTATIONS.json WORK_FOLDER
Prints every mismatch; exits 1 if there was any."""
import csv
import json
import os
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import office_convert  # noqa: E402

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
      "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
      "dc": "http://purl.org/dc/elements/1.1/",
      "cp": "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"}
M = "{%s}" % NS["m"]
failures = []
ERRORS = {0x00: "#NULL!", 0x07: "#DIV/0!", 0x0F: "#VALUE!", 0x17: "#REF!", 0x1D: "#NAME?", 0x24: "#NUM!",
          0x2A: "#N/A"}
LINES = {0: None, 1: "thin", 2: "medium", 5: "thick", 7: "hair"}
HORIZONTAL = {0: "general", 1: "left", 2: "center", 3: "right"}
VERTICAL = {0: "top", 1: "center", 2: "bottom"}
BUILT_IN = {0: "General", 1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00", 9: "0%", 10: "0.00%", 49: "@"}


def check(ok, what):
    if not ok:
        failures.append(what)
        if len(failures) <= 60:
            print("MISMATCH:", what)


def convert(source, target_filter, outdir, expected=None):
    ok, log, last = office_convert.convert(source, target_filter, outdir, expected)
    if not ok or "Error" in last:
        print(log)
        check(False, "LibreOffice failed to convert to %s" % target_filter)


def column_index(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1, int(ref[len(letters):]) - 1


def cell_ref(r, c):
    s = ""
    c += 1
    while c:
        c, rem = divmod(c - 1, 26)
        s = chr(65 + rem) + s
    return "%s%d" % (s, r + 1)


def absolute_ref(r, c):
    letters, digits = re.match(r"([A-Z]+)(\d+)", cell_ref(r, c)).groups()
    return "$%s$%s" % (letters, digits)


def read_xlsx(path):
    z = zipfile.ZipFile(path)
    wb = ET.fromstring(z.read("xl/workbook.xml"))
    rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    sheets = []
    for s in wb.find("m:sheets", NS):
        rid = s.get("{%s}id" % NS["r"])
        sheets.append((s.get("name"), "xl/" + targets[rid].lstrip("/").replace("xl/", "")))
    strings = []
    if "xl/sharedStrings.xml" in z.namelist():
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")):
            strings.append("".join(t.text or "" for t in si.iter(M + "t")))
    styles = ET.fromstring(z.read("xl/styles.xml"))
    core = ET.fromstring(z.read("docProps/core.xml"))
    return z, sheets, strings, styles, core


def main():
    source, expectations, work = (os.path.abspath(a) for a in sys.argv[1:4])
    with open(expectations, encoding="utf-8") as f:
        exp = json.load(f)
    outdir = os.path.join(work, "converted")
    base = os.path.splitext(os.path.basename(source))[0]
    convert(source, "xlsx", outdir)
    # Every sheet to its own file, as shown, UTF-8.
    convert(source, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1", outdir,
            os.path.join(outdir, "%s-%s.csv" % (base, exp["sheets"][0])))
    xlsx = os.path.join(outdir, base + ".xlsx")
    if not os.path.exists(xlsx):
        check(False, "no .xlsx written")
        return report()

    z, sheets, strings, styles, core = read_xlsx(xlsx)
    wb = ET.fromstring(z.read("xl/workbook.xml"))
    check([n for n, _ in sheets] == exp["sheets"], "sheet names %r" % [n for n, _ in sheets])
    title = core.find("dc:title", NS)
    check(title is not None and title.text == exp["title"], "document title %r" % (title is not None and title.text))

    # Print titles and areas as defined names; the active sheet.
    names = {}
    dn = wb.find("m:definedNames", NS)
    for d in (dn if dn is not None else []):
        names[(d.get("name"), int(d.get("localSheetId", "-1")))] = d.text
    for si, r1, r2 in exp.get("print_titles", []):
        want = "%s!$%d:$%d" % (exp["sheets"][si], r1 + 1, r2 + 1)
        got = names.get(("_xlnm.Print_Titles", si))
        check(got == want, "print titles %r != %r" % (got, want))
    for si, r1, r2, c1, c2 in exp.get("print_areas", []):
        want = "%s!%s:%s" % (exp["sheets"][si], absolute_ref(r1, c1), absolute_ref(r2, c2))
        got = names.get(("_xlnm.Print_Area", si))
        check(got == want, "print area %r != %r" % (got, want))
    view = wb.find("m:bookViews/m:workbookView", NS)
    check(view is not None and view.get("activeTab", "0") == str(exp["active"]), "active tab")

    numfmts = dict(BUILT_IN)
    nf = styles.find("m:numFmts", NS)
    if nf is not None:
        for n in nf:
            numfmts[int(n.get("numFmtId"))] = n.get("formatCode")
    fonts = list(styles.find("m:fonts", NS))
    borders = list(styles.find("m:borders", NS))
    xfs = list(styles.find("m:cellXfs", NS))

    by_sheet = {}
    for e in exp["cells"]:
        by_sheet.setdefault(e["s"], {})[(e["r"], e["c"])] = e

    for si, (name, part) in enumerate(sheets):
        root = ET.fromstring(z.read(part))
        cells = {}
        rows = 0
        for row in root.iter(M + "row"):
            rows += 1
            for c in row.iter(M + "c"):
                col, r = column_index(c.get("r"))
                cells[(r, col)] = c
        if si == exp["big"]["sheet"]:
            check(rows == exp["big"]["rows"], "big sheet: %d rows" % rows)
            last = cells.get((exp["big"]["rows"] - 1, 2))
            n = exp["big"]["rows"]
            check(last is not None and abs(float(last.find("m:v", NS).text) - n * 1.001) < 1e-9,
                  "big sheet last row")
        hidden_rows = set(int(row.get("r")) - 1 for row in root.iter(M + "row") if row.get("hidden") == "true")
        want_rows = set(r for s_, r in exp.get("hidden_rows", []) if s_ == si)
        check(hidden_rows == want_rows, "%s: hidden rows %r" % (name, sorted(hidden_rows)))
        hidden_cols = set()
        for col in root.iter(M + "col"):
            if col.get("hidden") == "true":
                hidden_cols.update(range(int(col.get("min")) - 1, int(col.get("max"))))
        want_cols = set(c for s_, c in exp.get("hidden_columns", []) if s_ == si)
        check(hidden_cols == want_cols, "%s: hidden columns %r" % (name, sorted(hidden_cols)))
        selected = root.find("m:sheetViews/m:sheetView", NS)
        check((selected is not None and selected.get("tabSelected") == "true") == (si == exp["active"]),
              "%s: selected %r" % (name, selected is not None and selected.get("tabSelected")))
        if "pages" in exp:
            page = exp["pages"][si]
            setup = root.find("m:pageSetup", NS)
            check(setup is not None and setup.get("orientation") == ("landscape" if page["landscape"] else "portrait")
                  and setup.get("paperSize") == str(page["paper"]), "%s: paper and orientation" % name)
            pr = root.find("m:sheetPr/m:pageSetUpPr", NS)
            fit = pr is not None and pr.get("fitToPage") == "true"
            check(fit == page["fit"], "%s: fit to page %r" % (name, fit))
            if page["fit"]:
                check(setup.get("fitToWidth") == str(page["fitWidth"]) and
                      setup.get("fitToHeight") == str(page["fitHeight"]), "%s: fit pages" % name)
            header = root.find("m:headerFooter/m:oddHeader", NS)
            check((header.text if header is not None and header.text else "") == page["header"],
                  "%s: header %r" % (name, header is not None and header.text))
            options = root.find("m:printOptions", NS)
            check((options is not None and options.get("horizontalCentered") == "true") == page["centreH"],
                  "%s: centred" % name)
            margins = root.find("m:pageMargins", NS)
            check(margins is not None and float(margins.get("left")) == page["left"] and
                  float(margins.get("top")) == page["top"], "%s: margins" % name)
            zoom = selected.get("zoomScale", "100") if selected is not None else None
            check(zoom == str(page["zoom"]), "%s: zoom %r" % (name, zoom))
        merges = root.find("m:mergeCells", NS)
        got = set(m.get("ref") for m in merges) if merges is not None else set()
        want = set("%s:%s" % (cell_ref(a[0], a[2]), cell_ref(a[1], a[3])) for a in exp["merges"][si]
                   if (a[0], a[2]) != (a[1], a[3]))
        check(got == want, "%s: %d merges read, %d expected" % (name, len(got), len(want)))

        for (r, col), e in by_sheet.get(si, {}).items():
            where = "%s!%s" % (name, cell_ref(r, col))
            c = cells.get((r, col))
            if c is None:
                check(e["t"] == "blank" and e["h"] == 0 and e["b"] == [0, 0, 0, 0], where + " missing")
                continue
            t = c.get("t", "n")
            v = c.find("m:v", NS)
            text = v.text if v is not None else None
            if e["t"] == "number":
                check(t == "n" and text is not None and abs(float(text) - e["v"]) <= 1e-12 * max(1, abs(e["v"])),
                      "%s number %r != %r" % (where, text, e["v"]))
            elif e["t"] == "text":
                got_text = strings[int(text)] if t == "s" else (text or "")
                check(got_text == e["v"], "%s text %r != %r" % (where, got_text, e["v"]))
            elif e["t"] == "bool":
                # LibreOffice keeps a formula's logical result as a number.
                check((t == "b" or (t == "n" and e["formula"])) and text == str(e["v"]),
                      "%s bool %r" % (where, text))
            elif e["t"] == "error":
                check(t == "e" and text == ERRORS[e["v"]], "%s error %r" % (where, text))
            elif e["t"] == "blank":
                check(text is None, "%s should be empty, has %r" % (where, text))
            xf = xfs[int(c.get("s", "0"))]
            font = fonts[int(xf.get("fontId", "0"))]
            fname = font.find("m:name", NS)
            # The .xlsx holds one font name per format: LibreOffice writes its
            # Asian font for Chinese text, and a Chinese font not installed
            # here falls back to the profile's default; so the name is
            # compared for cells that hold no text (xlrd checks every name).
            if e["t"] in ("number", "bool", "error"):
                check(fname is not None and fname.get("val") == e["font"],
                      "%s font %r" % (where, fname is not None and fname.get("val")))
            size = font.find("m:sz", NS)
            check(size is not None and float(size.get("val")) == e["height"] / 20.0, "%s font size" % where)
            bold = font.find("m:b", NS)
            check((bold is not None and bold.get("val", "true") in ("true", "1")) == e["bold"], "%s bold" % where)
            check(numfmts.get(int(xf.get("numFmtId", "0"))) == e["fmt"],
                  "%s number format %r != %r" % (where, numfmts.get(int(xf.get("numFmtId", "0"))), e["fmt"]))
            al = xf.find("m:alignment", NS)
            hor = al.get("horizontal", "general") if al is not None else "general"
            ver = al.get("vertical", "bottom") if al is not None else "bottom"
            wrap = al is not None and al.get("wrapText") in ("true", "1")
            check(hor == HORIZONTAL[e["h"]], "%s horizontal %r" % (where, hor))
            check(ver == VERTICAL[e["va"]], "%s vertical %r" % (where, ver))
            check(wrap == e["wrap"], "%s wrap %r" % (where, wrap))
            border = borders[int(xf.get("borderId", "0"))]
            for side, code in zip(("left", "right", "top", "bottom"), e["b"]):
                el = border.find("m:" + side, NS)
                style = el.get("style") if el is not None else None
                check(style == LINES[code], "%s %s border %r != %r" % (where, side, style, LINES[code]))

    # Shown texts of the first sheet as LibreOffice exports them.
    csv_path = os.path.join(outdir, "%s-%s.csv" % (base, exp["sheets"][0]))
    if not os.path.exists(csv_path):
        check(False, "no csv for the first sheet: %r" % sorted(os.listdir(outdir)))
    else:
        with open(csv_path, encoding="utf-8") as f:
            grid = list(csv.reader(f))
        for (r, col), e in by_sheet.get(0, {}).items():
            if e["shown"]:
                got = grid[r][col] if r < len(grid) and col < len(grid[r]) else None
                check(got == e["shown"], "csv %s shows %r, expected %r" % (cell_ref(r, col), got, e["shown"]))
    big_csv = os.path.join(outdir, "%s-%s.csv" % (base, exp["sheets"][exp["big"]["sheet"]]))
    if os.path.exists(big_csv):
        with open(big_csv, encoding="utf-8") as f:
            lines = sum(1 for _ in f)
        check(lines == exp["big"]["rows"], "big sheet csv has %d lines" % lines)
    else:
        check(False, "no csv for the big sheet")
    return report()


def report():
    if failures:
        print("%d mismatches" % len(failures))
        return 1
    print("LibreOffice read everything as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
