#!/usr/bin/python3
"""Reads a CSV file with Python's csv module (a reader that shares no code with
ours) and prints its records, one a line, UTF-8:

  read_csv.py PATH SEPARATOR    SEPARATOR is the field separator, "tab" for TAB

Each record is printed as "row" followed by its fields, tab-separated, with
\\ \t \n \r escaped. The file must start with the UTF-8 byte-order mark and
be valid UTF-8; otherwise the script says so and exits with 3.
"""
import csv
import sys

BOM = b"\xef\xbb\xbf"


def esc(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def main():
    path, separator = sys.argv[1], sys.argv[2]
    if separator == "tab":
        separator = "\t"
    with open(path, "rb") as f:
        if f.read(len(BOM)) != BOM:
            sys.stdout.write("no byte-order mark\n")
            return 3
    # newline="" hands line breaks inside quoted fields to the csv module as they are.
    with open(path, encoding="utf-8-sig", newline="") as f:
        for record in csv.reader(f, delimiter=separator, quotechar='"', strict=True):
            sys.stdout.write("\t".join(["row"] + [esc(field) for field in record]) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
