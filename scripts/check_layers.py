#!/usr/bin/env python3
"""Fails on an #include that crosses a layer upward or sideways.

The libraries stand in layers (scripts/layers.txt): a file may include headers of
its own unit and of the units below it, never of one above or beside it. Every
library exports the folder above its own, so the compiler alone would accept a
wrong include; this check, run as a build step, does not.

Usage: check_layers.py --layers FILE [--stamp FILE] ROOT
  ROOT    the repository's root (its src/ and sim/ are read)
  --stamp written when the check passes (the build step's output)
Exit 0 when every include is allowed, 1 otherwise (each one listed).
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


def read_layers(path):
    units = {}
    for raw in pathlib.Path(path).read_text(encoding='utf-8').splitlines():
        words = raw.split('#', 1)[0].split()
        if not words:
            continue
        name, folder, *allowed = words
        units[name] = (folder.rstrip('/'), set(allowed))
    return units


def unit_of(path, units):
    """The unit whose folder holds `path` (relative to the root), the longest folder first."""
    best = None
    for name, (folder, _) in units.items():
        # "folder/name*": the files of a folder whose names begin so.
        if folder.endswith('*') and path.startswith(folder[:-1]) or path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(units[best][0]):
                best = name
    return best


def header_path(include, root):
    """The header's path from the root, or None when it is not one of ours."""
    for candidate in (f'src/{include}', include):
        if (root / candidate).is_file() and candidate.split('/')[0] in ('src', 'sim'):
            return candidate
    # A header that does not exist (yet) still names its folder.
    first = include.split('/')[0]
    if first == 'sim':
        return include
    if (root / 'src' / first).is_dir():
        return f'src/{include}'
    return None


def violations(root, units):
    folders = sorted({folder.split('/')[0] for folder, _ in units.values()})
    for top in folders:
        for path in sorted((root / top).rglob('*')):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            unit = unit_of(relative, units)
            if unit is None:
                continue
            allowed = units[unit][1]
            text = path.read_text(encoding='utf-8', errors='replace')
            for match in INCLUDE.finditer(text):
                include = match.group(1)
                header = header_path(include, root)
                if header is None:
                    continue
                target = unit_of(header, units)
                if target is None or target in allowed or include in allowed:
                    continue
                line = text.count("\n", 0, match.start(1)) + 1
                yield f'{relative}:{line}: {unit} may not include "{include}" (of {target})'


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--layers', required=True)
    parser.add_argument('--stamp')
    parser.add_argument('root')
    args = parser.parse_args(argv)
    units = read_layers(args.layers)
    found = list(violations(pathlib.Path(args.root), units))
    for problem in found:
        print(problem)
    if found:
        print(f'{len(found)} include(s) across the layers in {args.layers}')
        return 1
    if args.stamp:
        pathlib.Path(args.stamp).write_text('layers checked\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
