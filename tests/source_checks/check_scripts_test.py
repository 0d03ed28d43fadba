#!/usr/bin/env python3
"""Runs the source checks on their fixtures: each must report exactly what the
fixture marks (a namespace-scope global, an include across the layers, a text
defined twice), and fail
(exit 1) when it reports anything.

Usage: check_scripts_test.py SCRIPTS_DIR FIXTURES_DIR
"""
import pathlib
import re
import subprocess
import sys


def run(script, *args):
    return subprocess.run([sys.executable, str(script), *map(str, args)], capture_output=True, text=True)


def check_namespace_state(scripts, fixtures):
    fixture = fixtures / 'namespace_state_fixture.cpp'
    expected = set(re.findall(r'// flagged: (\S+)$', fixture.read_text(), re.MULTILINE))
    result = run(scripts / 'check_namespace_state.py', fixture)
    reported = set(re.findall(r'mutable variable at namespace scope: (\S+)', result.stdout))
    problems = []
    if reported != expected:
        problems.append(f'namespace state: missed {sorted(expected - reported)}, '
                        f'wrongly flagged {sorted(reported - expected)}')
    if result.returncode != 1:
        problems.append(f'namespace state: exit {result.returncode} on a fixture with globals, expected 1')
    allow = fixtures / 'namespace_state_allowed.txt'
    allowed = run(scripts / 'check_namespace_state.py', '--allow', allow, fixture)
    if allowed.returncode != 0:
        problems.append(f'namespace state: exit {allowed.returncode} with every global allowed:\n{allowed.stdout}')
    return problems


def check_layers(scripts, fixtures):
    root = fixtures / 'layers_fixture'
    expected = set()
    for path in root.rglob('*.*'):
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if line.endswith('// crosses'):
                expected.add(f'{path.relative_to(root).as_posix()}:{number}')
    result = run(scripts / 'check_layers.py', '--layers', scripts / 'layers.txt', root)
    reported = set(re.findall(r'^(\S+:\d+): ', result.stdout, re.MULTILINE))
    problems = []
    if reported != expected:
        problems.append(f'layers: missed {sorted(expected - reported)}, wrongly reported {sorted(reported - expected)}')
    if result.returncode != 1:
        problems.append(f'layers: exit {result.returncode} on a fixture with wrong includes, expected 1')
    return problems


def check_texts_once(scripts, fixtures):
    root = fixtures / 'texts_fixture'
    expected = set()
    for path in root.rglob('*.*'):
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if line.endswith('// twice'):
                expected.add(f'{path.name}:{number}')
    result = run(scripts / 'check_texts_once.py', root)
    reported = {f'{pathlib.PurePosixPath(place).name}' for place in re.findall(r'^  (\S+:\d+) ', result.stdout, re.MULTILINE)}
    problems = []
    if reported != expected:
        problems.append(f'texts once: missed {sorted(expected - reported)}, wrongly reported {sorted(reported - expected)}')
    if result.returncode != 1:
        problems.append(f'texts once: exit {result.returncode} on a fixture with texts defined twice, expected 1')
    return problems


def main(scripts, fixtures):
    scripts, fixtures = pathlib.Path(scripts), pathlib.Path(fixtures)
    problems = (check_namespace_state(scripts, fixtures) + check_layers(scripts, fixtures) +
                check_texts_once(scripts, fixtures))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:3]))
