#!/usr/bin/python3
"""Reads the compound file of a workbook written by TarvoReport with olefile,
which refuses any defect it can detect (sector chains, FAT, DIFAT, directory
tree), and checks its streams and summary information.

usage: check_container.py WORKBOOK.xls TITLE
Exits 1 on any defect or mismatch."""
import struct
import sys

import olefile


def main():
    path, title = sys.argv[1], sys.argv[2]
    problems = []
    # DEFECT_INCORRECT: raise on anything the format forbids, not only on
    # what makes the file unreadable.
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    streams = sorted("/".join(s) for s in ole.listdir())
    want = sorted(["Workbook", "\x05SummaryInformation", "\x05DocumentSummaryInformation"])
    if streams != want:
        problems.append("streams %r" % streams)
    book = ole.openstream("Workbook").read()
    if len(book) < 4096:
        problems.append("Workbook stream of %d bytes" % len(book))
    rec, _, version, kind = struct.unpack_from("<HHHH", book, 0)
    if (rec, version, kind) != (0x0809, 0x0600, 0x0005):
        problems.append("Workbook does not begin with a BIFF8 globals BOF")
    meta = ole.get_metadata()
    # olefile keeps the terminating null of UTF-16 properties.
    for key in ("title", "creating_application"):
        value = getattr(meta, key)
        if isinstance(value, str):
            setattr(meta, key, value.rstrip("\x00"))
    if meta.codepage != 1200:
        problems.append("code page %r" % meta.codepage)
    if meta.title != title:
        problems.append("title %r != %r" % (meta.title, title))
    if meta.creating_application != "TarvoReport":
        problems.append("application %r" % meta.creating_application)
    if ole.root.clsid != "00020820-0000-0000-C000-000000000046":
        problems.append("root class id %r" % ole.root.clsid)
    ole.close()
    for p in problems:
        print("MISMATCH:", p)
    if not problems:
        print("olefile read the container without defects")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
