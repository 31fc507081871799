#!/usr/bin/python3
"""One closing line over every test stage the test command ran.

Reads the JUnit results ctest wrote into each build folder given and prints a
line per stage, then `tests: N passed, N failed, N skipped` over all of them.
Exits 1 when any test failed or no results were found."""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

passed = failed = skipped = 0
stages = 0
for folder in sys.argv[1:]:
    results = Path(folder) / "ctest-results.xml"
    if not results.is_file():
        continue
    cases = ET.parse(results).getroot().iter("testcase")
    statuses = [case.get("status", "") for case in cases]
    total = len(statuses)
    fails = sum(1 for status in statuses if status == "fail")
    skips = sum(1 for status in statuses if status not in ("run", "fail"))
    stages += 1
    print(f"{folder}: {total - fails - skips} passed, {fails} failed, {skips} skipped")
    passed += total - fails - skips
    failed += fails
    skipped += skips
if stages == 0:
    print("no test results found")
    sys.exit(1)
print(f"tests: {passed} passed, {failed} failed, {skipped} skipped")
sys.exit(1 if failed else 0)
