#!/usr/bin/env python3
"""Lists every mutable variable at namespace scope and fails on one not allowed.

State that lives at namespace scope (a global, a `static` or anonymous-namespace
variable, an `extern` declaration, a static member defined out of its class) is
shared by every caller and every test of a process: tests must reset it, two
callers cannot each have their own, and a worker thread sees the UI thread's. The
program keeps such state in objects handed to the code that needs it; this check
keeps new globals from coming back.

The sources are read heuristically, without a compiler: comments, string literals
and preprocessor lines are dropped, braces are followed (a namespace's braces open a
namespace scope, any other braces a class, function or initializer), and each
declaration at namespace scope that is not const or constexpr, not a function, not
a type, alias or template is reported.

Usage: check_namespace_state.py [--allow FILE] [--list] PATH...
  PATH       folders (every .h/.hpp/.cpp/.cc below them) or single files
  --allow    names that may stay, one a line, `#` starts a comment
  --list     print every variable found, allowed or not
Exit 0 when every variable found is allowed, 1 otherwise (each new one listed).
"""
import argparse
import pathlib
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')
TOKEN = re.compile(r'[A-Za-z_]\w*|\d[\w.\']*|::|->|[^\s\w]')
KEYWORDS_TYPE = {'class', 'struct', 'union', 'enum', 'concept'}
SKIPPED_FIRST = {'using', 'typedef', 'static_assert', 'template', 'friend', 'namespace', 'asm'}
TRAILING_FUNCTION = {'const', 'noexcept', 'override', 'final', 'volatile', '&', '&&'}


def strip_source(text):
    """The text with comments, literals and preprocessor lines blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == '#':
            # A preprocessor line, with its continuations.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    out.append('\n')
                    i += 2
                    continue
                i += 1
            continue
        if c == '\n':
            out.append(c)
            at_line_start = True
            i += 1
            continue
        if c in ' \t\r':
            out.append(c)
            i += 1
            continue
        at_line_start = False
        if text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 1
            continue
        if text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:end]))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24])
        if raw:
            close = ')' + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r'[^\n]', '', text[i:end]))
            i = end
            continue
        if c in '"\'':
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(' ')
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def tokens(text):
    line = 1
    pos = 0
    for match in TOKEN.finditer(text):
        line += text.count('\n', pos, match.start())
        pos = match.start()
        yield match.group(0), line


def drop_templates(words):
    """The words without a leading template<...> head."""
    while words and words[0] == 'template':
        depth = 0
        k = 1
        while k < len(words):
            if words[k] == '<':
                depth += 1
            elif words[k] == '>':
                depth -= 1
                if depth == 0:
                    break
            elif words[k] == '>>':
                depth -= 2
            k += 1
        words = words[k + 1:]
    return words


def top_level_split(words, stops):
    """Index of the first word in `stops` outside () [] <> nesting, or len(words)."""
    depth = 0
    angle = 0
    for k, w in enumerate(words):
        if w in '([':
            depth += 1
        elif w in ')]':
            depth -= 1
        elif w == '<' and k > 0 and re.match(r'\w', words[k - 1]):
            angle += 1
        elif w == '>' and angle > 0:
            angle -= 1
        elif depth == 0 and angle == 0 and w in stops:
            return k
    return len(words)


def classify(words):
    """(name, None) for a mutable variable, (None, why) for anything else."""
    # Attributes, alignment and macro calls in front (a macro's own line has no ';').
    words = [w for w in words]
    while True:
        if words[:2] == ['[', '[']:
            end = next((k for k in range(2, len(words) - 1) if words[k] == ']' and words[k + 1] == ']'), None)
            if end is None:
                break
            words = words[end + 2:]
            continue
        if words and (words[0] == 'alignas' or re.fullmatch(r'[A-Z][A-Z0-9_]+', words[0])) and words[1:2] == ['(']:
            depth = 0
            for k in range(1, len(words)):
                depth += words[k] == '('
                depth -= words[k] == ')'
                if depth == 0:
                    break
            words = words[k + 1:]
            continue
        break
    words = drop_templates(words)
    if not words:
        return None, 'empty'
    if words[0] in SKIPPED_FIRST or words[0] in ('extern',) and words[1:2] == ['template']:
        return None, 'not a variable'
    if words[0] in KEYWORDS_TYPE:
        if '{}' in words:
            after = words[words.index('{}') + 1:]
            if not any(re.fullmatch(r'[A-Za-z_]\w*', w) for w in after):
                return None, 'type'
            # struct {...} name: the variable is declared with its type.
            return (None, 'constant') if 'const' in words[:words.index('{}')] else (after[-1], None)
        else:
            rest = [w for w in words[1:] if w not in KEYWORDS_TYPE]
            names = [w for w in rest[:top_level_split(rest, {':'})] if re.fullmatch(r'[A-Za-z_]\w*', w)]
            if len(names) <= 1:
                return None, 'type'
    head = words[:top_level_split(words, {'=', '{', '{}'})]
    if 'constexpr' in head or 'consteval' in head:
        return None, 'constant'
    if 'operator' in head:
        return None, 'function'
    # Drop array bounds, then look at what ends the declarator.
    decl = list(head)
    while decl and decl[-1] == ']':
        depth = 0
        for k in range(len(decl) - 1, -1, -1):
            depth += decl[k] == ']'
            depth -= decl[k] == '['
            if depth == 0:
                break
        decl = decl[:k]
    while decl and decl[-1] in TRAILING_FUNCTION:
        decl = decl[:-1]
    if not decl:
        return None, 'empty'
    if decl[-1] == ')':
        pointer = re.search(r'\( \* (?:const )?(\w+) \) (?:\(|\[)', ' '.join(decl))
        if not pointer:
            return None, 'function'
        name = pointer.group(1)
        const = re.search(r'\* const ' + name + r'\b', ' '.join(decl)) is not None
        return (None, 'constant') if const else (name, None)
    if '->' in decl and '(' in decl:
        return None, 'function'
    if not re.fullmatch(r'[A-Za-z_]\w*', decl[-1]):
        return None, 'not a declaration'
    name_start = len(decl) - 1
    while name_start >= 2 and decl[name_start - 1] == '::' and re.fullmatch(r'\w+', decl[name_start - 2]):
        name_start -= 2
    name = ''.join(decl[name_start:])
    type_words = decl[:name_start]
    if not type_words:
        return None, 'not a declaration'
    last_pointer = max((k for k, w in enumerate(type_words) if w in ('*', '&', '&&')), default=-1)
    if last_pointer >= 0 and type_words[last_pointer] == '*':
        const = 'const' in type_words[last_pointer + 1:]
    else:
        const = 'const' in type_words
    return (None, 'constant') if const else (name, None)


def namespace_declarations(text):
    """(line, words) of each declaration at namespace scope; braced parts fold to '{}'."""
    stack = []  # True: a namespace's braces
    words = []
    first_line = None
    inner_depth = 0  # braces below a namespace scope: skipped
    for word, line in tokens(strip_source(text)):
        if inner_depth:
            if word == '{':
                inner_depth += 1
            elif word == '}':
                inner_depth -= 1
                if inner_depth == 0:
                    words.append('{}')
                    if ends_with_body(words):
                        words, first_line = [], None
            continue
        if word == '{':
            if is_namespace_head(words):
                stack.append(True)
                words, first_line = [], None
            else:
                inner_depth = 1
            continue
        if word == '}':
            if stack:
                stack.pop()
            words, first_line = [], None
            continue
        if word == ';':
            if words:
                yield first_line, words
            words, first_line = [], None
            continue
        if first_line is None:
            first_line = line
        words.append(word)


def is_namespace_head(words):
    if words and words[0] == 'inline':
        words = words[1:]
    if words[:1] == ['namespace']:
        return all(re.fullmatch(r'\w+|::', w) for w in words[1:])
    return words == ['extern', '"', '"']


def ends_with_body(words):
    """True when the braces just closed were a function's body (no ';' follows)."""
    before = words[:-1]
    if not before:
        return True
    split = top_level_split(before, {'='})
    if split < len(before):
        return False  # an initializer: `= {...};`
    tail = list(before)
    # Trailing return type, qualifiers, a constructor's member initializers.
    while tail and tail[-1] in TRAILING_FUNCTION:
        tail.pop()
    if tail and tail[-1] == ')':
        return True
    joined = ' '.join(before)
    if re.search(r'\) (?:\w+ )*-> ', joined) or re.search(r'\) :', joined):
        return True
    return False


def scan(path):
    text = path.read_text(encoding='utf-8', errors='replace')
    for line, words in namespace_declarations(text):
        name, _ = classify(words)
        if name:
            yield name, line, ' '.join(words)


def source_files(paths):
    for given in paths:
        path = pathlib.Path(given)
        if path.is_dir():
            yield from sorted(p for p in path.rglob('*') if p.suffix in SOURCE_SUFFIXES and p.is_file())
        else:
            yield path


def read_allowed(path):
    allowed = set()
    if path:
        for raw in pathlib.Path(path).read_text(encoding='utf-8').splitlines():
            name = raw.split('#', 1)[0].strip()
            if name:
                allowed.add(name)
    return allowed


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--allow')
    parser.add_argument('--list', action='store_true')
    parser.add_argument('paths', nargs='+')
    args = parser.parse_args(argv)
    allowed = read_allowed(args.allow)
    found = []
    for path in source_files(args.paths):
        for name, line, declaration in scan(path):
            found.append((name, f'{path}:{line}', declaration))
    new = [f for f in found if f[0] not in allowed and f[0].split('::')[-1] not in allowed]
    if args.list:
        for name, where, declaration in found:
            print(f'{where}: {name}: {declaration}')
    for name, where, declaration in new:
        print(f'{where}: mutable variable at namespace scope: {name} ({declaration})')
    seen = {f[0] for f in found} | {f[0].split('::')[-1] for f in found}
    for name in sorted(allowed - seen):
        print(f'note: {name} is allowed but no longer found; take it off the list')
    if new:
        print(f'{len(new)} mutable variable(s) at namespace scope outside the allow list; keep such state '
              'in an object handed to the code that needs it')
    return 1 if new else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
