"""The skins' lettering: capitals, digits and a few signs drawn as strokes on a grid 6 units high
(0 at the top of the capitals, 6 on the base line). A glyph is its width in units and its strokes,
each a polyline; a single point is a dot. Lower case is drawn as capitals."""

import math

_O = [(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]
_P = [(0, 6), (0, 0), (3, 0), (4, 1), (4, 2.5), (3, 3.5), (0, 3.5)]

GLYPHS = {
    " ": (2.5, []),
    "A": (4, [[(0, 6), (0, 2), (2, 0), (4, 2), (4, 6)], [(0, 3.6), (4, 3.6)]]),
    "B": (4, [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (0, 6)]]),
    "C": (4, [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]]),
    "D": (4, [[(0, 0), (2.6, 0), (4, 1.4), (4, 4.6), (2.6, 6), (0, 6), (0, 0)]]),
    "E": (3.6, [[(3.6, 0), (0, 0), (0, 6), (3.6, 6)], [(0, 3), (3, 3)]]),
    "F": (3.6, [[(3.6, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]]),
    "G": (4, [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.4), (2.2, 3.4)]]),
    "H": (4, [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]]),
    "I": (0, [[(0, 0), (0, 6)]]),
    "J": (3.6, [[(3.6, 0), (3.6, 5), (2.6, 6), (1, 6), (0, 5)]]),
    "K": (4, [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.6), (4, 6)]]),
    "L": (3.6, [[(0, 0), (0, 6), (3.6, 6)]]),
    "M": (5, [[(0, 6), (0, 0), (2.5, 3.4), (5, 0), (5, 6)]]),
    "N": (4, [[(0, 6), (0, 0), (4, 6), (4, 0)]]),
    "O": (4, [_O]),
    "P": (4, [_P]),
    "Q": (4, [_O, [(2.6, 4.6), (4, 6.2)]]),
    "R": (4, [_P, [(2.2, 3.5), (4, 6)]]),
    "S": (4, [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]]),
    "T": (4, [[(0, 0), (4, 0)], [(2, 0), (2, 6)]]),
    "U": (4, [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]]),
    "V": (4, [[(0, 0), (2, 6), (4, 0)]]),
    "W": (5.4, [[(0, 0), (1.3, 6), (2.7, 1.6), (4.1, 6), (5.4, 0)]]),
    "X": (4, [[(0, 0), (4, 6)], [(4, 0), (0, 6)]]),
    "Y": (4, [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]]),
    "Z": (4, [[(0, 0), (4, 0), (0, 6), (4, 6)]]),
    "0": (4, [_O]),
    "1": (2, [[(0, 1.2), (1.4, 0), (1.4, 6)]]),
    "2": (4, [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2.2), (0, 6), (4, 6)]]),
    "3": (4, [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.4, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]]),
    "4": (4, [[(3, 6), (3, 0), (0, 4.2), (4, 4.2)]]),
    "5": (4, [[(4, 0), (0, 0), (0, 2.8), (3, 2.8), (4, 3.8), (4, 5), (3, 6), (1, 6), (0, 5)]]),
    "6": (4, [[(3.6, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]]),
    "7": (4, [[(0, 0), (4, 0), (1.6, 6)]]),
    "8": (4, [[(1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 4), (0, 5), (1, 6),
               (3, 6), (4, 5), (4, 4), (3, 3)]]),
    "9": (4, [[(0.4, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (4, 3)]]),
    "-": (3, [[(0, 3.2), (3, 3.2)]]),
    "+": (4, [[(0, 3.2), (4, 3.2)], [(2, 1.2), (2, 5.2)]]),
    ".": (0, [[(0, 6)]]),
    ",": (0.6, [[(0.6, 5.6), (0, 7)]]),
    ":": (0, [[(0, 2)], [(0, 6)]]),
    "/": (3, [[(0, 6.4), (3, -0.4)]]),
    "%": (4, [[(0, 6), (4, 0)], [(0.3, 0.6)], [(3.7, 5.4)]]),
    "(": (1.6, [[(1.6, -0.4), (0, 1.4), (0, 4.6), (1.6, 6.4)]]),
    ")": (1.6, [[(0, -0.4), (1.6, 1.4), (1.6, 4.6), (0, 6.4)]]),
    "'": (0, [[(0, 0), (0, 1.6)]]),
    "<": (3, [[(3, 0.6), (0, 3.2), (3, 5.8)]]),
    ">": (3, [[(0, 0.6), (3, 3.2), (0, 5.8)]]),
    "!": (0, [[(0, 0), (0, 4.2)], [(0, 6)]]),
    "?": (4, [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3.4), (2, 4.2)], [(2, 6)]]),
    "&": (4.4, [[(4.4, 6), (1, 2.4), (1, 1), (2, 0), (3, 1), (3, 2), (0, 4.4), (0, 5), (1, 6), (2.6, 6), (4.2, 3.6)]]),
}

_GAP = 1.6  # units between two glyphs


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


class Mask:
    """The cover (0..1) of every pixel of a rendered text; left and top: where the mask's corner
    lies from the text's origin (the top left of its first capital)."""

    def __init__(self, width, height, left, top):
        self.width, self.height, self.left, self.top = width, height, left, top
        self.cover = [[0.0] * width for _ in range(height)]


_glyph_cache = {}
_text_cache = {}


def stroke_width(size, weight):
    return weight * max(1.0, size * 0.15)


def _glyph(char, size, weight):
    key = (char, size, weight)
    if key in _glyph_cache:
        return _glyph_cache[key]
    width, strokes = GLYPHS.get(char.upper(), GLYPHS["?"])
    unit = size / 6.0
    half = stroke_width(size, weight) / 2.0
    pad = int(math.ceil(half)) + 1
    w = int(math.ceil(width * unit)) + 2 * pad
    top = -pad - int(math.ceil(0.5 * unit))
    h = int(math.ceil(7.2 * unit)) + 2 * pad
    segments = []
    for stroke in strokes:
        pts = [(px * unit, py * unit) for px, py in stroke]
        if len(pts) == 1:
            pts = pts * 2
        segments += list(zip(pts, pts[1:]))
    mask = Mask(w, h, -pad, top)
    for my in range(h):
        cy = my + top + 0.5
        row = mask.cover[my]
        for mx in range(w):
            cx = mx - pad + 0.5
            d = min(_segment_distance(cx, cy, a[0], a[1], b[0], b[1]) for a, b in segments) if segments else 9.0
            row[mx] = max(0.0, min(1.0, half + 0.5 - d))
    _glyph_cache[key] = (mask, width * unit)
    return _glyph_cache[key]


def measure(text, size, weight=1.0, spacing=1.0):
    """The width in pixels from the first capital's left to the last one's right."""
    unit = size / 6.0
    total = 0.0
    for i, char in enumerate(text):
        width = GLYPHS.get(char.upper(), GLYPHS["?"])[0]
        total += width * unit + (_GAP * unit * spacing if i < len(text) - 1 else 0.0)
    return total + stroke_width(size, weight)


def render(text, size, weight=1.0, spacing=1.0):
    key = (text, size, weight, spacing)
    if key in _text_cache:
        return _text_cache[key]
    unit = size / 6.0
    placed = []
    pen = 0.0
    for char in text:
        glyph, advance = _glyph(char, size, weight)
        placed.append((int(round(pen)), glyph))
        pen += advance + _GAP * unit * spacing
    if not placed:
        return Mask(0, 0, 0, 0)
    left = min(x + g.left for x, g in placed)
    right = max(x + g.left + g.width for x, g in placed)
    top = min(g.top for _, g in placed)
    bottom = max(g.top + g.height for _, g in placed)
    mask = Mask(right - left, bottom - top, left, top)
    for x, g in placed:
        ox, oy = x + g.left - left, g.top - top
        for gy in range(g.height):
            src, dst = g.cover[gy], mask.cover[oy + gy]
            for gx in range(g.width):
                if src[gx] > dst[ox + gx]:
                    dst[ox + gx] = src[gx]
    # The width that alignment uses: the inked extent only.
    mask.width = right - left
    _text_cache[key] = mask
    return mask
