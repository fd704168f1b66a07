#!/usr/bin/env python3
"""The trace table's CSV read as spreadsheets read it equals the table the trace describes.

    check_table_spreadsheet.py ROWSWAP PROGRAM.pas INPUT [--libreoffice]

The table expected is made from the run's --trace steps and the program's text: per step its
number, line, statement, the condition's answer, each value written (the last one per cell) or,
where nothing was written, in brackets the value read, and what it printed. The CSV the window
saves (with its byte order mark) is parsed by Python's csv module with ';', and with
--libreoffice opened by LibreOffice headless with its import dialog's defaults (tab, comma and
semicolon all separators, '"' around text, Russian) and written back with tabs: every cell must
come back as in the table, numbers as the same numbers. Without LibreOffice that check is
skipped (exit status 77)."""

import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile


def value_text(value):
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return repr(value).replace(".", ",")
    return "'" + value.replace("'", "''") + "'"


def statement_text(lines, step):
    """The step's text on one line, runs of blanks made one space (columns count characters,
    the end one past the last)."""
    parts = []
    for number in range(step["line"], step["endLine"] + 1):
        text = lines[number - 1]
        begin = step["column"] - 1 if number == step["line"] else 0
        end = step["endColumn"] - 1 if number == step["endLine"] else len(text)
        parts.append(text[begin:end])
    return " ".join(" ".join(parts).split())


def expected_table(rowswap, program, given):
    with open(program, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = subprocess.run([rowswap, "--trace", program, "--input", given], capture_output=True,
                         check=True).stdout.decode("utf-8")
    steps = [json.loads(line) for line in out.splitlines() if line.startswith('{"step"')]
    rows, names = [], set()
    for step in steps:
        values = {}
        for w in step["writes"]:
            assert "frame" not in w, "a program without routines, please"
            values[w["name"]] = value_text(w["value"])
            names.add(w["name"])
        for r in step["reads"]:
            if r["name"] not in {w["name"] for w in step["writes"]}:
                values[r["name"]] = "[" + value_text(r["value"]) + "]"
        condition = step.get("condition")
        rows.append({
            "step": str(step["step"]), "line": str(step["line"]),
            "statement": statement_text(lines, step),
            "condition": "" if condition is None else ("TRUE" if condition else "FALSE"),
            "values": values,
            "printed": "" if step["kind"] == "read" else step["printed"],
        })
    conditions = any("condition" in s for s in steps)
    return rows, names, conditions


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def compare(records, rows, names, conditions, same):
    """records: the parsed table; same(shown, expected) compares one cell."""
    header = records[0]
    fixed = ["Шаг", "Строка", "Оператор"] + (["Условие"] if conditions else [])
    if header[:len(fixed)] != fixed or header[-1] != "Вывод":
        fail(f"header {header}")
    columns = header[len(fixed):-1]
    if set(columns) != names or len(columns) != len(names):
        fail(f"value columns {columns}, written {sorted(names)}")
    # The scalars before the arrays.
    arrays = [("[" in c) for c in columns]
    if arrays != sorted(arrays):
        fail(f"an array's cell before a scalar: {columns}")
    if len(records) != len(rows) + 1:
        fail(f"{len(records) - 1} records for {len(rows)} steps")
    for record, row in zip(records[1:], rows):
        expected = [row["step"], row["line"], row["statement"]]
        expected += [row["condition"]] if conditions else []
        expected += [row["values"].get(c, "") for c in columns] + [row["printed"]]
        if len(record) != len(expected):
            fail(f"step {row['step']}: {len(record)} fields, not {len(expected)}: {record}")
        for shown, want, name in zip(record, expected, header):
            if not same(shown, want):
                fail(f"step {row['step']}, {name}: {shown!r}, not {want!r}")


def number(text, decimal):
    try:
        return float(text.replace(decimal, "."))
    except ValueError:
        return None


def main():
    rowswap, program, given = sys.argv[1:4]
    libreoffice = "--libreoffice" in sys.argv[4:]
    rows, names, conditions = expected_table(rowswap, program, given)
    table = subprocess.run([rowswap, "--table", program, "--input", given], capture_output=True,
                           check=True).stdout
    # As the window saves it: a byte order mark in front.
    saved = b"\xef\xbb\xbf" + table
    records = list(csv.reader(io.StringIO(saved.decode("utf-8-sig"), newline=""),
                              delimiter=";"))
    compare(records, rows, names, conditions, lambda a, b: a == b)
    if not libreoffice:
        print(f"the CSV read by Python's csv module: {len(rows)} steps as in the trace")
        return
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        print("LibreOffice is not installed: skipped")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "table.csv")
        with open(source, "wb") as f:
            f.write(saved)
        out = os.path.join(work, "out")
        # The import dialog's defaults with tab, comma and semicolon ticked; written back with
        # tabs, the numbers in full.
        subprocess.run([soffice, "--headless", f"-env:UserInstallation=file://{work}/profile",
                        "--infilter=CSV:9/44/59,34,76,1,,1049,false,false",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,1049,false,"
                        "true,true", "--outdir", out, source],
                       capture_output=True, check=True, timeout=300)
        with open(os.path.join(out, "table.csv"), encoding="utf-8-sig", newline="") as f:
            back = list(csv.reader(f, delimiter="\t"))

    def same(shown, want):
        if shown == want:
            return True
        # A number LibreOffice took as one: the same number, shown to its 15 digits.
        a, b = number(shown, "."), number(want, ",")
        return a is not None and b is not None and abs(a - b) <= 1e-14 * max(abs(b), 1)

    compare(back, rows, names, conditions, same)
    print(f"the CSV opened by LibreOffice: {len(rows)} steps as in the trace")


if __name__ == "__main__":
    main()
