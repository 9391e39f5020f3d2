#!/usr/bin/env python3
"""What the game can draw, and whether a font has it.

  font-glyphs.py drawn --out FILE SOURCE...   writes every character the game can draw, once
  font-glyphs.py check --text FILE FONT...    fails, naming them, when a font lacks any of them

Every text the game draws is written in its C++ sources: the labels and symbols the scenes
author, both columns of the translation table, the wordings code picks by language. So the
drawable characters are those of every string and character literal under the source folders
(comments are skipped, escapes decoded), with the digits and the minus sign that the number
labels print. A literal whose bytes are no UTF-8 (a file signature) is data, not text. Control
characters (line breaks) are laid out, not drawn.

The page's fonts are cut to this list; `check` then reads each cut font's character map, so a
character that the cut lost, or that the font never had, fails the build instead of showing as
an empty box. `check` needs fontTools (Debian's fonttools, which also gives pyftsubset).
"""
import argparse
import os
import sys
import unicodedata

# std::to_string writes these into the score, level, experience, coin and saw labels.
NUMBER_CHARACTERS = '0123456789-'
SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.cc', '.inc')
SIMPLE_ESCAPES = {'n': 10, 't': 9, 'r': 13, 'a': 7, 'b': 8, 'f': 12, 'v': 11,
                  '\\': 92, "'": 39, '"': 34, '?': 63}
PREFIXES = ('u8', 'u', 'U', 'L', '')


class LexError(Exception):
    pass


def decode_escapes(body, where):
    """The bytes a literal's body stands for (UTF-8 for \\u and \\U and the source's own text)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != '\\':
            out += c.encode('utf-8')
            i += 1
            continue
        i += 1
        if i >= len(body):
            raise LexError('%s: a literal ends in a backslash' % where)
        e = body[i]
        if e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            i += 1
        elif e in 'uU':
            n = 4 if e == 'u' else 8
            digits = body[i + 1:i + 1 + n]
            if len(digits) != n or any(d not in '0123456789abcdefABCDEF' for d in digits):
                raise LexError('%s: bad \\%s escape' % (where, e))
            out += chr(int(digits, 16)).encode('utf-8', 'surrogatepass')
            i += 1 + n
        elif e == 'x':
            j = i + 1
            while j < len(body) and body[j] in '0123456789abcdefABCDEF':
                j += 1
            if j == i + 1:
                raise LexError('%s: \\x without digits' % where)
            out.append(int(body[i + 1:j], 16) & 0xFF)
            i = j
        elif e in '01234567':
            j = i
            while j < len(body) and j < i + 3 and body[j] in '01234567':
                j += 1
            out.append(int(body[i:j], 8) & 0xFF)
            i = j
        else:
            raise LexError('%s: unknown escape \\%s' % (where, e))
    return bytes(out)


def literals(text, name='source'):
    """The decoded bodies of every string and character literal in C++ source text, in order."""
    found = []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == '\n':
            line += 1
            i += 1
        elif text.startswith('//', i):
            end = text.find('\n', i)
            i = n if end < 0 else end
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            if end < 0:
                raise LexError('%s:%d: a comment never ends' % (name, line))
            line += text.count('\n', i, end)
            i = end + 2
        elif c.isalpha() or c == '_':
            j = i
            while j < n and (text[j].isalnum() or text[j] == '_'):
                j += 1
            word = text[i:j]
            if j < n and text[j] == '"' and word.endswith('R') and word[:-1] in PREFIXES:
                # A raw string: R"delim( ... )delim", no escapes.
                open_paren = text.find('(', j + 1)
                if open_paren < 0:
                    raise LexError('%s:%d: a raw string without its (' % (name, line))
                closing = ')' + text[j + 1:open_paren] + '"'
                end = text.find(closing, open_paren + 1)
                if end < 0:
                    raise LexError('%s:%d: a raw string never ends' % (name, line))
                body = text[open_paren + 1:end]
                found.append(body.encode('utf-8'))
                line += body.count('\n')
                i = end + len(closing)
            elif j < n and text[j] in '"\'' and word in PREFIXES:
                i = j  # the literal itself comes next round
            else:
                i = j
        elif c.isdigit():
            # A number, with its digit separators (1'000'000), which are no character literal.
            j = i
            while j < n and (text[j].isalnum() or text[j] in "._'" or (text[j] in '+-' and text[j - 1] in 'eEpP')):
                j += 1
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == '\\':
                    j += 1
                elif text[j] == '\n':
                    raise LexError('%s:%d: a literal runs past its line' % (name, line))
                j += 1
            if j >= n:
                raise LexError('%s:%d: a literal never ends' % (name, line))
            found.append(decode_escapes(text[i + 1:j], '%s:%d' % (name, line)))
            i = j + 1
        else:
            i += 1
    return found


def drawable(bodies):
    """The characters the literals can put on screen: text only, no control characters."""
    chars = set(NUMBER_CHARACTERS)
    for body in bodies:
        try:
            text = body.decode('utf-8')
        except UnicodeDecodeError:
            continue  # bytes of a file format, not a text
        chars.update(ch for ch in text if not unicodedata.category(ch).startswith('C'))
    return chars


def source_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, f)


def collect(paths):
    bodies = []
    for path in source_files(paths):
        with open(path, encoding='utf-8') as f:
            bodies += literals(f.read(), path)
    return drawable(bodies)


def describe(ch):
    return 'U+%04X %s (%s)' % (ord(ch), unicodedata.name(ch, 'unnamed'), ch)


def missing_from(font_path, chars):
    from fontTools.ttLib import TTFont
    cmap = TTFont(font_path, lazy=True).getBestCmap() or {}
    return sorted((ch for ch in chars if ord(ch) not in cmap), key=ord)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    drawn = sub.add_parser('drawn', help='write every character the sources can draw')
    drawn.add_argument('--out', required=True)
    drawn.add_argument('sources', nargs='+', help='source files or folders')
    check = sub.add_parser('check', help='fail when a font lacks a character of the list')
    check.add_argument('--text', required=True, help='a file written by "drawn"')
    check.add_argument('fonts', nargs='+')
    args = parser.parse_args(argv)

    if args.command == 'drawn':
        try:
            chars = collect(args.sources)
        except (LexError, OSError, UnicodeDecodeError) as e:
            sys.exit('font-glyphs: %s' % e)
        text = ''.join(sorted(chars, key=ord))
        # Written only on a change, so the fonts are cut again only when the texts change.
        old = None
        if os.path.exists(args.out):
            with open(args.out, encoding='utf-8') as f:
                old = f.read()
        if old != text:
            with open(args.out, 'w', encoding='utf-8') as f:
                f.write(text)
        return 0

    with open(args.text, encoding='utf-8') as f:
        chars = set(f.read())
    failed = False
    for font in args.fonts:
        lost = missing_from(font, chars)
        if lost:
            failed = True
            sys.stderr.write('font-glyphs: %s lacks %d character%s the game draws:\n' %
                             (font, len(lost), '' if len(lost) == 1 else 's'))
            for ch in lost:
                sys.stderr.write('  %s\n' % describe(ch))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
