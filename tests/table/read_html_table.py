#!/usr/bin/env python3
"""Reads an HTML table as a program pasting it would: prints the document's declared
charset and, for each table row, its cells with their kind.

Usage: read_html_table.py FILE (UTF-8)
Output, one item a line, fields separated by TAB:
  charset<TAB>NAME          for each <meta charset=...>
  row<TAB>th:TEXT<TAB>td:TEXT...   for each <tr>
TEXT has backslash, TAB, CR and LF written as \\\\, \\t, \\r, \\n.
"""
import html.parser
import sys


class TableReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.charsets = []
        self.rows = []
        self.cell = None  # [kind, text] while inside a cell

    def handle_starttag(self, tag, attrs):
        if tag == 'meta':
            self.charsets += [value for name, value in attrs if name == 'charset']
        elif tag == 'tr':
            self.rows.append([])
        elif tag in ('td', 'th'):
            self.cell = [tag, '']

    def handle_endtag(self, tag):
        if tag in ('td', 'th') and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[1] += data


def escaped(text):
    return text.replace('\\', '\\\\').replace('\t', '\\t').replace('\r', '\\r').replace('\n', '\\n')


def main(path):
    reader = TableReader()
    with open(path, encoding='utf-8', newline='') as f:
        reader.feed(f.read())
    reader.close()
    out = [f'charset\t{name}' for name in reader.charsets]
    for row in reader.rows:
        out.append('\t'.join(['row'] + [f'{kind}:{escaped(text)}' for kind, text in row]))
    sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
