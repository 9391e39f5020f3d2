"""scripts/font-glyphs.py: what the sources can draw, and the check of a cut font against it.

usage: font_glyphs_test.py SOURCE_DIR   (run by ctest with the Python that has fontTools)
"""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
TOOL = os.path.join(SOURCE_DIR, 'scripts', 'font-glyphs.py')
spec = importlib.util.spec_from_file_location('font_glyphs', TOOL)
glyphs = importlib.util.module_from_spec(spec)
spec.loader.exec_module(glyphs)

FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
# The symbols the menu, the shops and the panels draw on their buttons.
SYMBOLS = '\u25B6\u25C0\u2302\u21BB\u2715\u2714\u2605\u266B'


class Literals(unittest.TestCase):
    def test_what_the_lexer_reads_as_text(self):
        cases = [
            ('plain and escaped', r'f("Play \u25B6", "a\"b", "x\ty");', ['Play \u25B6', 'a"b', 'x\ty']),
            ('prefixes', 'u8"\u041e\u0447\u043a\u0438:" L"w" u"u" U"U"', ['\u041e\u0447\u043a\u0438:', 'w', 'u', 'U']),
            ('raw string', 'R"x(a "quoted" )" b)x"', ['a "quoted" )" b']),
            ('an identifier ending in R is no raw string', 'Make(Wall_R"q")', ['q']),
            ('comments hold no text', '// "\u2603"\n/* "\u2604" */ "kept"', ['kept']),
            ('character literals', "c == '-' || c == '\\n'", ['-', '\n']),
            ('digit separators', "int n = 1'000'000; \"after\"", ['after']),
            ('utf-8 written as bytes', r'"\xE2\x96\xB6" "\342\226\266"', ['\u25B6', '\u25B6']),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                bodies = glyphs.literals(source)
                self.assertEqual([b.decode('utf-8') for b in bodies], expected)

    def test_broken_literals_are_reported_with_their_line(self):
        for source in ['"never ends', '\n"runs\npast"', '"\\q"', '/* open']:
            with self.subTest(source), self.assertRaises(glyphs.LexError) as caught:
                glyphs.literals(source, 'f.cpp')
            self.assertIn('f.cpp', str(caught.exception))

    def test_drawable_keeps_text_and_number_signs_only(self):
        chars = glyphs.drawable(glyphs.literals(r'"\x89PNG\r\n\x1a\n" "GO!\n" "\u2605"'))
        self.assertTrue(set('GO!\u2605').issubset(chars))
        self.assertTrue(set('0123456789-').issubset(chars), 'number labels print digits and a minus')
        self.assertNotIn('\n', chars)
        self.assertNotIn('P', chars, 'a literal that is no UTF-8 is data, not text')


class TheGamesSources(unittest.TestCase):
    def test_every_symbol_and_both_languages_are_listed(self):
        chars = glyphs.collect([os.path.join(SOURCE_DIR, 'src')])
        for ch in SYMBOLS + '\u041f\u0410\u0423\u0417\u0451' + 'PAUSE' + '\u00d7':
            self.assertIn(ch, chars, glyphs.describe(ch))


@unittest.skipUnless(shutil.which('pyftsubset') and os.path.exists(FONT), 'needs pyftsubset and DejaVu Sans')
class CutFonts(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.drawn = os.path.join(self.folder, 'drawn.txt')
        subprocess.run([sys.executable, TOOL, 'drawn', '--out', self.drawn, os.path.join(SOURCE_DIR, 'src')], check=True)
        with open(self.drawn, encoding='utf-8') as f:
            self.chars = f.read()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def cut(self, text):
        keep = os.path.join(self.folder, 'keep.txt')
        with open(keep, 'w', encoding='utf-8') as f:
            f.write(text)
        out = os.path.join(self.folder, 'cut.ttf')
        subprocess.run(['pyftsubset', FONT, '--text-file=' + keep, '--notdef-outline', '--output-file=' + out],
                       check=True, capture_output=True)
        return subprocess.run([sys.executable, TOOL, 'check', '--text', self.drawn, out], capture_output=True, text=True)

    def test_the_cut_of_what_the_game_draws_passes(self):
        result = self.cut(self.chars)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_cut_without_a_symbol_fails_naming_it(self):
        for symbol in SYMBOLS:
            with self.subTest(glyphs.describe(symbol)):
                result = self.cut(self.chars.replace(symbol, ''))
                self.assertEqual(result.returncode, 1)
                self.assertIn('U+%04X' % ord(symbol), result.stderr)
                self.assertIn('lacks 1 character', result.stderr)


if __name__ == '__main__':
    unittest.main()
