#!/usr/bin/env python3
"""Prints a workbook's first sheet as lines a test compares: its names and properties, where it is
frozen and filtered, then each row that holds something, cell by cell with its number format."""
import re
import sys
import zipfile

import openpyxl


def cell_text(cell):
    value = cell.value
    if value is None:
        return "-"
    if isinstance(value, str):
        text = "'" + value.replace("\n", "\\n") + "'"
        return text + ("/bold" if cell.font and cell.font.b else "")
    if hasattr(value, "date"):
        text = value.date().isoformat()
    elif isinstance(value, float) and value.is_integer():
        text = str(int(value))
    else:
        text = str(value)
    if cell.number_format and cell.number_format != "General":
        text += "[" + cell.number_format + "]"
    return text


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    with zipfile.ZipFile(path) as archive:
        app = archive.read("docProps/app.xml").decode("utf-8")
    company = re.search(r"<Company>(.*?)</Company>", app)
    print("sheet=%s title=%s company=%s" % (sheet.title, book.properties.title,
                                           company.group(1) if company else ""))
    print("frozen=%s filter=%s" % (sheet.freeze_panes, sheet.auto_filter.ref))
    for row in sheet.iter_rows():
        cells = [cell_text(c) for c in row]
        while cells and cells[-1] == "-":
            cells.pop()
        if cells:
            print("%d: %s" % (row[0].row, " | ".join(cells)))


if __name__ == "__main__":
    main(sys.argv[1])
