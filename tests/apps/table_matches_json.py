#!/usr/bin/env python3
"""Checks that r211-report's spreadsheet (XLSX) and text table (CSV) of a day hold every cell of
its JSON output, as numbers: one row per report row in the JSON's order, the destination columns
shown, a column for each destination beyond them, and the summary row's sums with the line that
names those destinations.
   table_matches_json.py REPORT.json REPORT.xlsx REPORT.csv"""
import csv
import json
import sys

import openpyxl

FIXED = [("Câmara", "NUMERO_CAMARA"), ("Descrição", "DESCRICAO"),
         ("Habilitados Abate", "TOTAL_HABILITADO_ABATE"),
         ("Desclassificados PH Fora da Faixa", "TOTAL_PH_FORA_FAIXA"),
         ("Desclassificados Tempo de Maturação", "TOTAL_TEMPO_MATURACAO")]


def other_destinations(report):
    """The day's destinations beyond the six columns, as every row lists them."""
    rows = report["rows"]
    return [d["SIGLA"] for d in rows[0]["DESTINOS"][6:]] if rows else []


def expected(report):
    shown = report["destinations"]
    others = other_destinations(report)
    for row in report["rows"]:
        listed = row["DESTINOS"]
        assert [d["SIGLA"] for d in listed] == shown + others, listed
        assert [d["QTDE"] for d in listed[:6]] == [row["TOTAL%d" % (i + 1)]
                                                   for i in range(len(shown))], row
    columns = FIXED + [("Habilitados " + d[:4].strip(), "TOTAL%d" % (i + 1))
                       for i, d in enumerate(shown)]
    columns.append(("MI", "TOTAL_MERCADO_INTERNO"))
    titles = [title for title, _ in columns] + ["Habilitados " + d for d in others]
    rows = [[row[field] for _, field in columns] + [d["QTDE"] for d in row["DESTINOS"][6:]]
            for row in report["rows"]]
    rows = [[int(c) if isinstance(c, float) and c.is_integer() else c for c in r] for r in rows]
    sums = [None, None] + [sum(r[i] for r in rows) for i in range(2, len(titles))]
    if others:
        # The line under the totals names them with their sides, under the description.
        sums[1] = "Outros destinos: " + ", ".join(
            "%s %d" % (d, sums[len(columns) + i]) for i, d in enumerate(others))
    return titles, rows, sums


def table_part(rows, titles):
    """The column titles' row and what follows it; nothing for a day without rows. The row holds
    no title beyond them."""
    for i, row in enumerate(rows):
        if list(row[:len(titles)]) == titles:
            assert all(c in (None, "") for c in row[len(titles):]), row
            return rows[i + 1:]
    return None


def check(name, table, titles, rows, sums):
    if not rows:
        # A day without openings prints a blank page: no table to find.
        assert table is None or not any(any(c not in (None, "") for c in r) for r in table), name
        return
    assert table is not None, "%s: no row of column titles %r" % (name, titles)
    table = [list(r) + [None] * (len(titles) - len(r)) for r in table]
    assert len(table) == len(rows) + 1, "%s: %d rows, expected %d and the sums" % (
        name, len(table), len(rows))
    for number, (got, want) in enumerate(zip(table, rows + [sums]), start=1):
        got = [None if c == "" else c for c in got]
        assert got[len(titles):] == [None] * (len(got) - len(titles)), (
            "%s, row %d: cells beyond the columns: %r" % (name, number, got[len(titles):]))
        assert got[:len(titles)] == want, "%s, row %d: %r != %r" % (name, number, got, want)


def number(text):
    if text == "":
        return None
    try:
        value = float(text.replace(",", "."))
    except ValueError:
        return text
    return int(value) if value.is_integer() else value


def main(json_file, xlsx_file, csv_file):
    with open(json_file, encoding="utf-8") as f:
        titles, rows, sums = expected(json.load(f))
    sheet = openpyxl.load_workbook(xlsx_file).worksheets[0]
    xlsx_rows = [[int(c) if isinstance(c, float) and c.is_integer() else c for c in r]
                 for r in sheet.iter_rows(values_only=True)]
    check("xlsx", table_part(xlsx_rows, titles), titles, rows, sums)
    with open(csv_file, encoding="utf-8-sig", newline="") as f:
        text_rows = list(csv.reader(f, delimiter=";"))
    csv_rows = [[number(c) if i != 1 else c for i, c in enumerate(r)] for r in text_rows]
    check("csv", table_part(csv_rows, titles), titles, rows, sums)
    print("%d rows match" % len(rows))


if __name__ == "__main__":
    main(*sys.argv[1:4])
