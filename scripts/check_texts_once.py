#!/usr/bin/env python3
"""Finds a text pair defined twice under different names.

Every text of the program is defined once, in the table of the lowest module that
shows it; a module above names that definition (a using-declaration) instead of
writing the words again, so a correction reaches every place that shows them. This
check reads every named `TextPair NAME{"ru", "en"}` (adjacent literals joined) and
fails when one (Russian, English) pair is defined twice.

Usage: check_texts_once.py SOURCE_DIR...   (exit 1 and a list of the pairs found twice)
"""
import pathlib
import re
import sys

# One or more adjacent string literals, with blanks or line comments between them.
LITERALS = r'((?:"(?:[^"\\]|\\.)*"(?:\s|//[^\n]*)*)+)'
DEFINITION = re.compile(r'\bTextPair\s+(\w+)\s*\{\s*' + LITERALS + r',\s*' + LITERALS + r'\}')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


def joined(literals):
    return ''.join(LITERAL.findall(literals))


def definitions(root):
    for path in sorted(pathlib.Path(root).rglob('*')):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        text = path.read_text(encoding='utf-8', errors='replace')
        for match in DEFINITION.finditer(text):
            line = text.count('\n', 0, match.start()) + 1
            yield (joined(match.group(2)), joined(match.group(3))), match.group(1), f'{path.as_posix()}:{line}'


def main(roots):
    places = {}
    for root in roots:
        for pair, name, where in definitions(root):
            places.setdefault(pair, []).append(f'{where} {name}')
    twice = {pair: where for pair, where in places.items() if len(where) > 1}
    for (ru, en), where in sorted(twice.items()):
        print(f'text defined {len(where)} times: "{ru}" / "{en}"')
        for place in where:
            print(f'  {place}')
    return 1 if twice else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
