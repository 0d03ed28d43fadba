#!/usr/bin/python3
"""Reads a workbook with an independent reader (openpyxl for .xlsx, xlrd for .xls)
and prints what the tests compare, one fact a line, tab-separated, UTF-8:

  cells PATH         sheet NAME ROWS COLS, then cell ROW COL TYPE CENTRED VALUE FORMAT
                     for every non-empty cell (ROW and COL from 0; TYPE "s" for a
                     string, "n" for a number, "d" for a date or time; VALUE with
                     \\ \t \n \r escaped, .xlsx text with its _xHHHH_ escapes
                     decoded as a spreadsheet does, a number in its shortest
                     form, a date "YYYY-MM-DD", a time "HH:MM:SS", both "YYYY-MM-DD
                     HH:MM:SS"; FORMAT the cell's number format code)
  columns PATH       sheet NAME, then col INDEX WIDTH CENTRED for the given columns
                     (WIDTH in character units; COUNT columns from argument 3)
  summary PATH       sheet NAME ROWS COLS only
  stream PATH NAME OUT  copies stream NAME of a compound document to OUT
  zip PATH           entry NAME METHOD SIZE CRC32 for every entry of a zip archive
                     (CRC32 of the bytes read back, in hex), after "bad NAME"
                     for an entry whose stored checksum does not match and
                     "badlocal NAME" for one whose local header disagrees with
                     the central directory (streaming readers trust the former)
  numbers PATH       number PART VALUE for every attribute value and <v> text of
                     an .xlsx package's XML parts that looks like a number, with
                     a decimal point or a decimal comma
"""
import sys


def esc(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def out(*fields):
    sys.stdout.write("\t".join(str(f) for f in fields) + "\n")


def number_text(value):
    if value == int(value) and abs(value) < 1e15:
        return "%d" % int(value)
    return repr(float(value))


def serial_text(serial):
    # Days from 30 December 1899 and the fraction of a day, to the nearest second.
    import datetime
    seconds = round(serial * 86400)
    days, seconds = divmod(seconds, 86400)
    clock = "%02d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)
    if days == 0:
        return clock
    date = (datetime.date(1899, 12, 30) + datetime.timedelta(days=days)).isoformat()
    return date if seconds == 0 else date + " " + clock


def is_xls(path):
    with open(path, "rb") as f:
        return f.read(8) == bytes.fromhex("D0CF11E0A1B11AE1")


def xls_cells(path, with_cells):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=with_cells, on_demand=True)
    for index in range(book.nsheets):
        sheet = book.sheet_by_index(index)
        out("sheet", sheet.name, sheet.nrows, sheet.ncols)
        if not with_cells:
            continue
        for r in range(sheet.nrows):
            for c, cell in enumerate(sheet.row(r)):
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                xf = book.xf_list[cell.xf_index]
                centred = int(xf.alignment.hor_align == 2)
                code = book.format_map[xf.format_key].format_str
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    out("cell", r, c, "s", centred, esc(cell.value), code)
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    out("cell", r, c, "n", centred, number_text(cell.value), code)
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    out("cell", r, c, "d", centred, serial_text(cell.value), code)
                else:
                    out("cell", r, c, "t%d" % cell.ctype, centred, esc(str(cell.value)), code)


def xlsx_text(value):
    # openpyxl hands cell text over as stored; a spreadsheet application decodes
    # the _xHHHH_ escapes (ST_Xstring) first, left to right.
    from openpyxl.utils.escape import unescape
    return unescape(value) if isinstance(value, str) else value


def xlsx_cells(path, with_cells):
    import datetime
    import openpyxl
    from openpyxl.utils.datetime import to_excel
    book = openpyxl.load_workbook(path, read_only=True)
    for sheet in book.worksheets:
        out("sheet", sheet.title, sheet.max_row or 0, sheet.max_column or 0)
        if not with_cells:
            continue
        for r, row in enumerate(sheet.iter_rows()):
            for c, cell in enumerate(row):
                if cell.value is None:
                    continue
                centred = int(cell.alignment is not None and cell.alignment.horizontal == "center")
                code = cell.number_format
                value = cell.value
                if isinstance(value, str) and cell.data_type in ("s", "inlineStr"):
                    out("cell", r, c, "s", centred, esc(xlsx_text(value)), code)
                elif isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
                    out("cell", r, c, "d", centred, serial_text(to_excel(value)), code)
                elif isinstance(value, (int, float)) and not isinstance(value, bool):
                    out("cell", r, c, "n", centred, number_text(value), code)
                else:
                    out("cell", r, c, "t" + cell.data_type, centred, esc(str(value)), code)


def columns(path, count):
    if is_xls(path):
        import xlrd
        book = xlrd.open_workbook(path, formatting_info=True)
        for sheet in book.sheets():
            out("sheet", sheet.name)
            for c in range(count):
                info = sheet.colinfo_map.get(c)
                if info is None:
                    out("col", c, "none", 0)
                    continue
                centred = int(book.xf_list[info.xf_index].alignment.hor_align == 2)
                out("col", c, "%.3f" % (info.width / 256.0), centred)
    else:
        import openpyxl
        from openpyxl.utils import get_column_letter
        book = openpyxl.load_workbook(path)
        for sheet in book.worksheets:
            out("sheet", sheet.title)
            for c in range(count):
                letter = get_column_letter(c + 1)
                if letter not in sheet.column_dimensions:
                    out("col", c, "none", 0)
                    continue
                dim = sheet.column_dimensions[letter]
                centred = int(dim.alignment is not None and dim.alignment.horizontal == "center")
                out("col", c, "%.3f" % (dim.width or 0), centred)


def stream(path, name, target):
    from xlrd import compdoc
    with open(path, "rb") as f:
        data = f.read()
    doc = compdoc.CompDoc(data, logfile=sys.stderr)
    with open(target, "wb") as f:
        f.write(doc.get_named_stream(name))


def numbers(path):
    import re
    import zipfile
    import xml.etree.ElementTree as ET
    number = re.compile(r"^[-+]?[0-9]+([.,][0-9]+)?([eE][-+]?[0-9]+)?$")
    with zipfile.ZipFile(path) as package:
        for part in package.namelist():
            if not part.endswith((".xml", ".rels")):
                continue
            for element in ET.fromstring(package.read(part)).iter():
                values = list(element.attrib.values())
                if element.tag.endswith("}v") and element.text:
                    values.append(element.text)
                for value in values:
                    if number.match(value):
                        out("number", part, value)


def zip_entries(path):
    import struct
    import zipfile
    import zlib
    with open(path, "rb") as f:
        raw = f.read()
    with zipfile.ZipFile(path) as archive:
        broken = archive.testzip()
        if broken is not None:
            out("bad", broken)
        for info in archive.infolist():
            local = struct.unpack_from("<IHHHHHIIIHH", raw, info.header_offset)
            if local[0] != 0x04034b50 or local[6:9] != (info.CRC, info.compress_size, info.file_size):
                out("badlocal", info.filename)
            data = archive.read(info)
            out("entry", info.filename, info.compress_type, len(data), "%08x" % zlib.crc32(data))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "stream":
        stream(path, sys.argv[3], sys.argv[4])
    elif mode == "zip":
        zip_entries(path)
    elif mode == "numbers":
        numbers(path)
    elif mode == "columns":
        columns(path, int(sys.argv[3]))
    elif mode in ("cells", "summary"):
        (xls_cells if is_xls(path) else xlsx_cells)(path, mode == "cells")
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
