#!/usr/bin/python3
"""Opens exported workbooks in LibreOffice Calc, the spreadsheet program users open
them with, and checks what a user would see and compute there.

  calc_workbook_test.py RZ47CLI LOCALE...

For each locale: the simulated gauge's archive is read and exported as .xlsx and .xls
by rz47cli under that locale, and its cells as CSV (the table's own texts). Calc,
started under the same locale, opens each workbook: every cell must show exactly
the table's text; the numeric columns must hold numbers, the date and time columns
dates and times, the material and the headings texts; =SUM over the thickness column
must equal the sum of the table's thickness values, and =YEAR of a date cell its year.
Exits 1 with the differences on the first failure.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno  # Debian's python3-uno, for /usr/bin/python3
from com.sun.star.beans import PropertyValue
from com.sun.star.table.CellContentType import EMPTY, TEXT, VALUE, FORMULA
from com.sun.star.util.NumberFormat import DATE, TIME

# Columns of the measurement table.
NUMBER, TIME_COL, DATE_COL, SERIES, MEASUREMENT, MATERIAL, THICKNESS, SPEED = range(8)
NUMERIC = {NUMBER, SERIES, MEASUREMENT, THICKNESS, SPEED}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL", message, file=sys.stderr)


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class Calc:
    """A headless Calc of its own (own profile, own pipe) under `locale`."""

    def __init__(self, folder, locale):
        self.pipe = "rz47calc%d" % os.getpid()
        env = dict(os.environ, LC_ALL=locale, LANG=locale, LANGUAGE="")
        profile = "file://" + os.path.join(folder, "profile")
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "-env:UserInstallation=" + profile, "--accept=pipe,name=%s;urp;" % self.pipe],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 120
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if time.time() > deadline or self.process.poll() is not None:
                    raise SystemExit("LibreOffice did not start (is libreoffice-calc-nogui installed?)")
                time.sleep(0.3)
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def open(self, path):
        return self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                 (prop("Hidden", True), prop("ReadOnly", False)))

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()


def run(cli, locale, *args):
    env = dict(os.environ, LC_ALL=locale, RZ47_DEVICE="sim")
    result = subprocess.run([cli, "--quiet"] + list(args), env=env, capture_output=True)
    if result.returncode != 0:
        raise SystemExit("rz47cli %s under %s: exit %d: %s" % (" ".join(args), locale, result.returncode,
                                                             result.stderr.decode(errors="replace")))
    return result.stdout


def table_texts(cli, locale, archive):
    # The table's cells as they stand, from the CSV export (its separator follows the
    # locale; the first line starts with a byte-order mark).
    text = run(cli, locale, "export", archive, "-").decode("utf-8-sig")
    separator = ";" if ";" in text.splitlines()[0] else ","
    return list(csv.reader(text.splitlines(), delimiter=separator))


def check_sheet(doc, rows, where):
    sheet = doc.Sheets.getByIndex(0)
    formats = doc.NumberFormats
    thickness_sum = 0.0
    for r, row in enumerate(rows):
        for c, text in enumerate(row):
            cell = sheet.getCellByPosition(c, r)
            kind = cell.Type
            shown = cell.String
            if shown != text:
                fail("%s: cell (%d,%d) shows %r, the table %r" % (where, r, c, shown, text))
            if r == 0 or c == MATERIAL or text == "":
                expected = EMPTY if text == "" else TEXT
                if kind != expected:
                    fail("%s: cell (%d,%d) %r should be text" % (where, r, c, text))
                continue
            if kind != VALUE:
                fail("%s: cell (%d,%d) %r is no value" % (where, r, c, text))
                continue
            format_type = formats.getByKey(cell.NumberFormat).Type
            if c == DATE_COL and not format_type & DATE:
                fail("%s: cell (%d,%d) %r is no date (format type %d)" % (where, r, c, text, format_type))
            if c == TIME_COL and not format_type & TIME:
                fail("%s: cell (%d,%d) %r is no time (format type %d)" % (where, r, c, text, format_type))
            if c in NUMERIC and format_type & (DATE | TIME):
                fail("%s: cell (%d,%d) %r is a date" % (where, r, c, text))
            if c == THICKNESS:
                thickness_sum += float(text.replace(",", "."))

    # A spreadsheet user's first formulas, in cells beside the table.
    last = len(rows)
    sum_cell = sheet.getCellByPosition(10, 0)
    sum_cell.Formula = "=SUM(G2:G%d)" % last
    year_cell = sheet.getCellByPosition(10, 1)
    year_cell.Formula = "=YEAR(C2)"
    doc.calculateAll()
    if abs(sum_cell.Value - thickness_sum) > 1e-6 * max(1.0, abs(thickness_sum)):
        fail("%s: =SUM(G2:G%d) gives %r, the table's values add up to %r" % (where, last, sum_cell.Value,
                                                                             thickness_sum))
    year = rows[1][DATE_COL]
    if str(int(year_cell.Value)) not in year:
        fail("%s: =YEAR(C2) gives %r for %r" % (where, year_cell.Value, year))
    print("%s: %d rows shown as in the table, SUM %.2f" % (where, len(rows) - 1, sum_cell.Value))


def main():
    cli, locales = sys.argv[1], sys.argv[2:]
    if shutil.which("soffice") is None:
        raise SystemExit("soffice not found: LibreOffice Calc (libreoffice-calc-nogui) is needed")
    folder = tempfile.mkdtemp(prefix="rz47-calc-")
    try:
        for locale in locales:
            archive = os.path.join(folder, "demo.rz4")
            env_folders = {"XDG_DATA_HOME": os.path.join(folder, "data"),
                           "XDG_CONFIG_HOME": os.path.join(folder, "config")}
            os.environ.update(env_folders)
            run(cli, locale, "read", "-o", archive)
            rows = table_texts(cli, locale, archive)
            calc = Calc(os.path.join(folder, locale), locale)
            try:
                for extension in ("xlsx", "xls"):
                    book = os.path.join(folder, "demo." + extension)
                    run(cli, locale, "export", archive, book)
                    doc = calc.open(book)
                    try:
                        check_sheet(doc, rows, "%s .%s" % (locale, extension))
                    finally:
                        doc.close(True)
            finally:
                calc.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
