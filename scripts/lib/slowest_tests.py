#!/usr/bin/env python3
"""Prints the ten slowest tests of the JUnit reports ctest wrote, so that the next slow test is seen at once."""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

times = []
for report in sys.argv[1:]:
    try:
        root = ET.parse(report).getroot()
    except (ET.ParseError, OSError):
        continue
    for case in root.iter("testcase"):
        times.append((float(case.get("time", "0")), Path(report).stem, case.get("name", "?")))
print("test: the ten slowest tests")
for seconds, build, name in sorted(times, reverse=True)[:10]:
    print(f"  {seconds:7.2f} s  {build:8}  {name}")
