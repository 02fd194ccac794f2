#!/usr/bin/env python3
"""Reads a CSV file with Python's csv module, as a spreadsheet or a script
would, and prints what it found as JSON: the number of rows, the number of
fields of each row and the cells asked for ("row:column", both from 0).

    csv_check.py FILE [ROW:COL ...]
"""
import csv
import json
import sys


def main():
    path, wanted = sys.argv[1], sys.argv[2:]
    with open(path, newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f, strict=True))
    cells = {}
    for spec in wanted:
        r, c = (int(x) for x in spec.split(":"))
        cells[spec] = rows[r][c] if r < len(rows) and c < len(rows[r]) else None
    json.dump({"rows": len(rows), "fields": [len(r) for r in rows], "cells": cells}, sys.stdout)


if __name__ == "__main__":
    main()
