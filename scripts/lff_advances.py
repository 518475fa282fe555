#!/usr/bin/python3
"""Writes host/vdraw/VdLffAdvances.inc: the advances of LibreCAD's fonts (LFF) that our DXF
texts are drawn in, so that the program measures a DXF's texts as LibreCAD draws them without
LibreCAD at run time.

    lff_advances.py [FONT_DIR] [OUT]      (defaults /usr/share/librecad/fonts, the .inc beside the source)

LibreCAD draws a text in the font named by its style (an unknown style in "standard"); our
exporter names the styles of the drawing, which LibreCAD does not know, and "KST32B" for texts
with Chinese characters. A glyph advances by its rightmost stroke (its arcs' bulges and the
glyphs it copies, "C" lines, included) plus the font's letter spacing; a blank by the word spacing. Units
are the font's: the capital height is 9. Chinese glyphs are left out: the measure gives them one
text height, as it gives glyphs a font lacks.
"""
import math, os, re, sys

FONTS = ('standard', 'kst32b')
CAPITAL = 9.0
CJK_FROM = 0x2E80


def stroke_right(line):
    """The rightmost x of a stroke "x,y;x,y,Ab;...": its points and the arcs a bulge b (the tangent
    of a quarter of the arc's angle, counter-clockwise positive) bends between two of them."""
    right, last = 0.0, None
    for item in line.split(';'):
        f = item.split(',')
        try:
            p = (float(f[0]), float(f[1]))
        except (ValueError, IndexError):
            continue  # a note
        right = max(right, p[0])
        bulge = next((float(v[1:]) for v in f[2:] if v[:1] == 'A'), 0.0)
        if last is not None and bulge:
            theta = 4.0 * math.atan(bulge)
            cx, cy = p[0] - last[0], p[1] - last[1]
            d = math.hypot(cx, cy)
            off = d / 2.0 / math.tan(theta / 2.0)
            c = ((last[0] + p[0]) / 2.0 - cy / d * off, (last[1] + p[1]) / 2.0 + cx / d * off)
            r, a0 = math.dist(c, last), math.atan2(last[1] - c[1], last[0] - c[0])
            right = max([right] + [c[0] + r * math.cos(a0 + theta * k / 64.0) for k in range(65)])
        last = p
    return right


def read_font(path):
    glyphs, refs, code = {}, {}, None
    letter, word = 3.0, 6.75
    for line in open(path, encoding='utf-8', errors='replace'):
        m = re.match(r'#\s*(LetterSpacing|WordSpacing):\s*([\d.]+)', line)
        if m:
            if m.group(1) == 'LetterSpacing':
                letter = float(m.group(2))
            else:
                word = float(m.group(2))
            continue
        m = re.match(r'\[#?([0-9A-Fa-f]{4,5})\]', line)
        if m:
            code = int(m.group(1), 16)
            glyphs[code], refs[code] = 0.0, []
            continue
        line = line.strip()
        if code is None or not line or line[0] == '#':
            continue
        if line[0] == 'C':
            refs[code].append(int(line[1:], 16))
            continue
        glyphs[code] = max(glyphs[code], stroke_right(line))

    def right(c, seen=()):
        r = glyphs.get(c, 0.0)
        for q in refs.get(c, ()):
            if q not in seen:
                r = max(r, right(q, seen + (c,)))
        return r

    adv = {c: right(c) + letter for c in glyphs if c < CJK_FROM}
    adv[32] = word
    return adv


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    font_dir = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/librecad/fonts'
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, '..', 'host', 'vdraw', 'VdLffAdvances.inc')
    lines = ['// Written by scripts/lff_advances.py from LibreCAD\'s fonts: do not edit.',
             f'// Advances in the font\'s units ({CAPITAL:g} to the capital height), by code point.']
    for name in FONTS:
        adv = read_font(os.path.join(font_dir, name + '.lff'))
        rows = [f'{{0x{c:04X}, {a:.6g}}}' for c, a in sorted(adv.items())]
        body = ''.join(('\n    ' if k % 6 == 0 else ' ') + r + ',' for k, r in enumerate(rows))
        lines.append(f'constexpr LffGlyph kLff_{name}[] = {{{body}\n}};')
    lines.append('constexpr LffFont kLffFonts[] = {' +
                 ', '.join(f'{{"{n}", kLff_{n}, std::size(kLff_{n})}}' for n in FONTS) + '};')
    open(out, 'w').write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
