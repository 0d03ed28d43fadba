#!/usr/bin/env python3
"""Finds a constant defined twice under one qualified name in the program's sources.

Two headers that each define `inline constexpr TextPair rz47::texts::kWarning` with
different texts compile and link without a word: the linker keeps one of them, and
which one differs between the program and a test binary (a test then checks a text
the program does not show). Neither the compiler nor the linker reports it (LTO's
-Wodr compares types, not the values of inline variables), so this check reads the
sources: every namespace-scope `inline` or `extern` variable definition, qualified by
the namespaces around it, must occur once.

Usage: check_one_definition.py SOURCE_DIR...   (exit 1 and a list on a clash)
"""
import pathlib
import re
import sys

OPEN = re.compile(r'^\s*(?:inline\s+)?namespace\s*([\w:]*)\s*\{')
CLOSE = re.compile(r'^\s*\}\s*//\s*namespace\b')
DEFINITION = re.compile(
    r'^(?:inline\s+(?:constexpr\s+|const\s+)?|extern\s+(?:const\s+)?)[\w:<>,\s\*&]+?\b(\w+)\s*(?:\{|=|\[|;)')


def definitions(path):
    stack = []
    for number, line in enumerate(path.read_text(encoding='utf-8', errors='replace').splitlines(), 1):
        opened = OPEN.match(line)
        if opened:
            stack.append(opened.group(1) or '(anonymous)')
            continue
        if CLOSE.match(line) and stack:
            stack.pop()
            continue
        if '(anonymous)' in stack or line.startswith((' ', '\t')):
            continue  # local to one file, or not at namespace scope
        match = DEFINITION.match(line)
        if match and '(' not in line.split('=')[0].split('{')[0]:
            yield '::'.join(stack + [match.group(1)]), f'{path}:{number}', line.startswith('extern')


def main(roots):
    seen = {}
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob('*')):
            if path.suffix not in ('.h', '.hpp', '.cpp', '.cc'):
                continue
            for name, where, declaration in definitions(path):
                seen.setdefault(name, []).append((where, declaration))
    clashes = {name: places for name, places in seen.items()
               if sum(1 for _, declaration in places if not declaration) > 1}
    for name, places in sorted(clashes.items()):
        print(f'{name} is defined more than once:')
        for where, _ in places:
            print(f'  {where}')
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['src']))
