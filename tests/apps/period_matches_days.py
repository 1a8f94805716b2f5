#!/usr/bin/env python3
"""Checks r211-report's period workbook and CSV against the single-day workbooks of its days:
every day's sheet holds exactly the cells of that day's own workbook, the "Resumo" sheet's row of
a day holds the day's totals and its CSV is the same table, and both summary sheets carry a chart.
   period_matches_days.py PERIOD.xlsx PERIOD.csv DAY.xlsx..."""
import csv
import sys

import openpyxl


def cells(sheet):
    return [list(row) for row in sheet.iter_rows(values_only=True)]


def table(rows, first_title):
    for i, row in enumerate(rows):
        if row and row[0] == first_title:
            return row, rows[i + 1:]
    raise SystemExit("no table headed %r" % first_title)


def number(text):
    return float(text.replace(",", ".")) if text else None


def main(period_xlsx, period_csv, *days):
    period = openpyxl.load_workbook(period_xlsx)
    names = period.sheetnames
    if names[:2] != ["Resumo", "Câmaras"] or len(names) != 2 + len(days):
        raise SystemExit("sheets %r for %d days" % (names, len(days)))
    for name in names[:2]:
        if not period[name]._charts:
            raise SystemExit("no chart on %s" % name)
    titles, summary = table(cells(period["Resumo"]), "Data do Abate")
    enabled = titles.index("Habilitados Abate")
    for name, day_file in zip(names[2:], days):
        day = cells(openpyxl.load_workbook(day_file).worksheets[0])
        if cells(period[name]) != day:
            raise SystemExit("sheet %s differs from %s" % (name, day_file))
        day_titles, day_rows = table(day, "Câmara")
        day_total = day_rows[-1][day_titles.index("Habilitados Abate")]
        row = next(r for r in summary if r[0] and r[0].strftime("%d-%m-%Y") == name)
        if row[enabled] != day_total:
            raise SystemExit("%s: %r enabled in the summary, %r in the day" %
                             (name, row[enabled], day_total))
    with open(period_csv, encoding="utf-8-sig", newline="") as f:
        text_titles, text_rows = table(list(csv.reader(f, delimiter=";")), "Data do Abate")
    if text_titles != list(titles) or len(text_rows) != len(summary):
        raise SystemExit("the CSV's table is not the Resumo sheet's")
    for text, row in zip(text_rows, summary):
        if [number(t) for t in text[1:]] != [None if v is None else float(v) for v in row[1:]]:
            raise SystemExit("CSV row %r differs from %r" % (text, row))
    print("%d days" % len(days))


if __name__ == "__main__":
    main(*sys.argv[1:])
