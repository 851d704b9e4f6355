"""The plug-in's icon (128, 64, 48, 32 and 16 pixels, 32 bits a pixel) and its four cursors
(32 x 32): art, and the .ico and .cur files that the resource compiler takes."""

import os
import struct

from canvas import Canvas, rgb
import png
import skins

ICON_SIZES = (128, 64, 48, 32, 16)
# Cursors by resource id: what they are for, and their hot spots.
CURSORS = {1: ("vertical", (6, 7)), 2: ("horizontal", (6, 7)), 3: ("both", (6, 7)), 4: ("hand", (10, 1))}


def icon_art(d):
    """The maker's mark on a rounded tile."""
    c = Canvas(d, d)
    r = d * 0.2
    c.round_rect(0.5, 0.5, d - 0.5, d - 0.5, r, rgb("#101418"), top=rgb("#26303a"))
    c.round_frame(0.5, 0.5, d - 0.5, d - 0.5, r, max(1.0, d / 48.0), skins.ACCENT_MID)
    bars = (0.45, 0.85, 0.62)
    bw = d * 0.15
    gap = d * 0.08
    x = (d - 3 * bw - 2 * gap) / 2.0
    for f in bars:
        bh = d * 0.6 * f
        c.round_rect(x, (d - bh) / 2.0, x + bw, (d + bh) / 2.0, bw * 0.35, skins.ACCENT)
        x += bw + gap
    return c


def _dib(canvas):
    """A 32-bit icon or cursor image: the header (height doubled for the mask), the colour rows
    bottom up, then an AND mask that leaves everything to the alpha channel."""
    w, h = canvas.width, canvas.height
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = canvas.pixel(x, y)
            rows += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytes(stride * h)
    return header + bytes(rows) + mask


def ico_file(images):
    """An .ico of the canvases; sizes above 48 are stored as PNG, the others as bitmaps."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for canvas in images:
        if canvas.width > 48:
            data = png.encode(canvas.width, canvas.height, bytes(canvas.px))
        else:
            data = _dib(canvas)
        size = canvas.width if canvas.width < 256 else 0
        entries.append(struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset))
        blobs.append(data)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def cur_file(canvas, hotspot):
    data = _dib(canvas)
    entry = struct.pack("<BBBBHHII", canvas.width, canvas.height, 0, 0, hotspot[0], hotspot[1], len(data), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + data


def _outlined(c, draw):
    """Draws a shape in black a pixel wider all round, then in white: readable on any ground."""
    draw(c, rgb("#000000"), 1.2)
    draw(c, rgb("#ffffff"), 0.0)


def cursor_art(kind, hotspot):
    c = Canvas(32, 32)
    hx, hy = hotspot[0] + 0.5, hotspot[1] + 0.5

    def arrowhead(c, color, grow, tip, back, half):
        # A triangle from the tip towards back (unit vector), half its base wide.
        bx, by = back
        base = (tip[0] + bx * 3.6, tip[1] + by * 3.6)
        px, py = -by, bx
        pts = [(tip[0] - bx * grow, tip[1] - by * grow),
               (base[0] + px * (half + grow), base[1] + py * (half + grow)),
               (base[0] - px * (half + grow), base[1] - py * (half + grow))]
        c.polygon(pts, color)

    def double(c, color, grow, dx, dy):
        a = 6.0
        c.line(hx - dx * (a - 2), hy - dy * (a - 2), hx + dx * (a - 2), hy + dy * (a - 2), 1.4 + 2 * grow, color)
        arrowhead(c, color, grow, (hx - dx * a, hy - dy * a), (dx, dy), 3.0)
        arrowhead(c, color, grow, (hx + dx * a, hy + dy * a), (-dx, -dy), 3.0)

    if kind == "vertical":
        _outlined(c, lambda c, color, g: double(c, color, g, 0, 1))
    elif kind == "horizontal":
        _outlined(c, lambda c, color, g: double(c, color, g, 1, 0))
    elif kind == "both":
        def cross(c, color, g):
            double(c, color, g, 0, 1)
            double(c, color, g, 1, 0)
        _outlined(c, cross)
    else:
        # A pointing hand whose fingertip is the hot spot.
        def hand(c, color, g):
            c.round_rect(hx - 1.8 - g, hy - 0.5 - g, hx + 1.8 + g, hy + 12 + g, 1.8 + g, color)
            for i, top in enumerate((8.0, 9.0, 10.5)):
                x0 = hx + 1.8 + i * 3.3
                c.round_rect(x0 - g, hy + top - g, x0 + 3.3 + g, hy + 15 + g, 1.6 + g, color)
            c.round_rect(hx - 5.5 - g, hy + 10 - g, hx + 12.0 + g, hy + 22 + g, 4.0 + g, color)
        _outlined(c, hand)
    return c


def files(out):
    """The icon and the cursors: (resource-script line, path, bytes) of each file in out."""
    icon = os.path.join(out, "OxilAudioMorvane.ico")
    made = [('1 ICON "%s"' % icon, icon, ico_file([icon_art(d) for d in ICON_SIZES]))]
    for number, (kind, hotspot) in sorted(CURSORS.items()):
        path = os.path.join(out, "cursor%d.cur" % number)
        made.append(('%d CURSOR "%s"' % (number, path), path, cur_file(cursor_art(kind, hotspot), hotspot)))
    return made
