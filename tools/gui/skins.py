"""The skin art: every kind of control image and the page backgrounds, drawn at any scale. One
palette and one set of shapes for every page, so that the product looks the same everywhere.

An art kind is a function of the scale, the controller's size (or None for the kind's own size)
and the kind's arguments; it answers an Art: its images by role and the size it was drawn for."""

import math

from canvas import Canvas, clamp01, mix, rgb, shade, with_alpha
import strokefont

# Palette ----------------------------------------------------------------------------------------
BG_TOP = rgb("#20262c")
BG_BOTTOM = rgb("#14171b")
BAR = rgb("#101317")
BAR_LINE = rgb("#2b3239")
PANEL_TOP = rgb("#2b323a")
PANEL = rgb("#232930")
PANEL_LINE = rgb("#38414b")
INSET = rgb("#0f1215")
INSET_LINE = rgb("#2c333b")
FACE_TOP = rgb("#3a424c")
FACE = rgb("#2b3139")
FACE_LINE = rgb("#4a5460")
TEXT = rgb("#c9d1d9")
DIM = rgb("#7c8793")
FAINT = rgb("#4b5560")
ACCENT = rgb("#00ffe4")         # the colour of the equaliser curve
ACCENT_MID = rgb("#12b3a3")
ACCENT_DARK = rgb("#0b524b")
WHITE = rgb("#f4f7f9")
AMBER = rgb("#ffb23e")
RED = rgb("#ff4f4f")
GREEN = rgb("#3ee07a")
CLEAR = (0, 0, 0, 0)

# Band colours: markers, band chips.
BANDS = [rgb(c) for c in ("#ff6b6b", "#ffa94d", "#ffd43b", "#a9e34b", "#51cf66", "#20c997", "#22b8cf",
                          "#4dabf7", "#9775fa", "#e599f7")]


class Art:
    """Images by role, the size they were drawn for, and what the description needs beside them."""

    def __init__(self, size, **images):
        self.size = size
        self.images = images
        self.steps = None
        self.areas = {}


def px(v, s):
    return int(round(v * s))


def text_size(base, s):
    return round(base * s * 2) / 2.0


# Shared faces -----------------------------------------------------------------------------------
def _face(c, w, h, r, top, bottom, line, inset=0):
    c.round_rect(inset, inset, w - inset, h - inset, r, bottom, top=top)
    c.round_frame(inset, inset, w - inset, h - inset, r, 1.0, line)


def _label(c, w, h, text, size, color, weight=1.0, dx=0.0):
    if text:
        c.text(w / 2.0 + dx, (h - size) / 2.0, text, size, color, weight, align="center")


def _fit_width(text, size, s, minimum):
    return max(minimum, int(math.ceil(strokefont.measure(text, size) + 16 * s)))


# Buttons and toggles ----------------------------------------------------------------------------
def button(s, size, text="", width=None, lit="1"):
    """A push button: at rest and lit. It is lit at state 1, or at state 0 with lit 0."""
    ts = text_size(7.5, s)
    w, h = size or (px(float(width), s) if width else _fit_width(text, ts, s, px(40, s)), px(20, s))
    r = 4 * s
    off, on = Canvas(w, h), Canvas(w, h)
    _face(off, w, h, r, FACE_TOP, FACE, FACE_LINE)
    _label(off, w, h, text, ts, TEXT)
    _face(on, w, h, r, ACCENT_DARK, shade(ACCENT_DARK, 0.8), ACCENT_MID)
    _label(on, w, h, text, ts, WHITE)
    if lit == "0":
        off, on = on, off
    return Art((w, h), off=off, on=on)


def switch(s, size, text="ON", width=None):
    """A toggle with a lamp and its text: off grey, on lit."""
    ts = text_size(7, s)
    w = size[0] if size else (px(float(width), s) if width else _fit_width(text, ts, s, px(34, s)) + px(10, s))
    h = size[1] if size else px(18, s)
    images = {}
    for state in ("off", "on"):
        c = Canvas(w, h)
        _face(c, w, h, 3 * s, FACE_TOP, FACE, FACE_LINE)
        lamp = ACCENT if state == "on" else FAINT
        cx, cy = 9 * s, h / 2.0
        if state == "on":
            c.circle(cx, cy, 5 * s, with_alpha(ACCENT, 60))
        c.circle(cx, cy, 3.2 * s, lamp)
        _label(c, w, h, text, ts, WHITE if state == "on" else DIM, dx=5 * s)
        images[state] = c
    return Art((w, h), **images)


def tab(s, size, text=""):
    """A page tab: dim when off, lit with a bar under it when on."""
    ts = text_size(8, s)
    w, h = size or (_fit_width(text, ts, s, px(56, s)), px(22, s))
    off, on = Canvas(w, h), Canvas(w, h)
    _label(off, w, h - 3 * s, text, ts, DIM)
    on.round_rect(0, 0, w, h, 4 * s, with_alpha(ACCENT_DARK, 110))
    on.rect(px(6, s), h - px(3, s), w - px(6, s), h - px(1, s), ACCENT)
    _label(on, w, h - 3 * s, text, ts, WHITE)
    return Art((w, h), off=off, on=on)


def segment(s, size, text="", side="left", lit="1"):
    """Half of a two-way selector on one two-state parameter: the left half is lit while the
    parameter is at the state given by lit."""
    ts = text_size(7, s)
    w, h = size or (_fit_width(text, ts, s, px(56, s)), px(18, s))
    r = 4 * s
    images = []
    for glow in (False, True):
        c = Canvas(w, h)
        # Only the outer corners are round: draw wider and cut the inner side square.
        wide = Canvas(w + int(r) + 2, h)
        top, bottom, line = (ACCENT_DARK, shade(ACCENT_DARK, 0.8), ACCENT_MID) if glow else (FACE_TOP, FACE,
                                                                                          FACE_LINE)
        _face(wide, wide.width, h, r, top, bottom, line)
        c.px = wide.crop(0 if side == "left" else wide.width - w, 0, w, h).px
        _label(c, w, h, text, ts, WHITE if glow else DIM)
        images.append(c)
    off, on = (images[1], images[0]) if lit == "0" else (images[0], images[1])
    return Art((w, h), off=off, on=on)


def power(s, size):
    d = size[0] if size else px(24, s)
    images = {}
    for state in ("off", "on"):
        c = Canvas(d, d)
        cx = cy = d / 2.0
        color = ACCENT if state == "on" else DIM
        if state == "on":
            c.circle(cx, cy, d / 2.0 - 0.5, with_alpha(ACCENT, 50))
        c.circle(cx, cy, d / 2.0 - 2 * s, shade(FACE, 0.9))
        c.ring(cx, cy, d / 2.0 - 3 * s, d / 2.0 - 2 * s, FACE_LINE if state == "off" else ACCENT_MID)
        c.ring(cx, cy, d * 0.2, d * 0.2 + 1.6 * s, color, -140, 140)
        c.line(cx, cy - d * 0.3, cx, cy - d * 0.05, 1.6 * s, color)
        images[state] = c
    return Art((d, d), **images)


def arrow(s, size, direction="right"):
    w, h = size or (px(20, s), px(20, s))
    images = {}
    for state, (top, bottom, line, glyph) in (("off", (FACE_TOP, FACE, FACE_LINE, TEXT)),
                                              ("on", (ACCENT_DARK, shade(ACCENT_DARK, 0.8), ACCENT_MID, WHITE))):
        c = Canvas(w, h)
        _face(c, w, h, 4 * s, top, bottom, line)
        k = 1 if direction == "right" else -1
        cx, cy, a = w / 2.0, h / 2.0, 4 * s
        c.polygon([(cx - k * a * 0.7, cy - a), (cx + k * a * 0.9, cy), (cx - k * a * 0.7, cy + a)], glyph)
        images[state] = c
    return Art((w, h), **images)


def titlebutton(s, size, glyph="close"):
    """The close and minimise buttons of a window without a system caption."""
    d = size[0] if size else px(18, s)
    images = {}
    for state in ("off", "on", "hover"):
        c = Canvas(d, d)
        cx = cy = d / 2.0
        if state != "off":
            c.circle(cx, cy, d / 2.0 - 1, RED if glyph == "close" else FACE_TOP)
        color = WHITE if state != "off" else DIM
        a = d * 0.22
        if glyph == "close":
            c.line(cx - a, cy - a, cx + a, cy + a, 1.5 * s, color)
            c.line(cx - a, cy + a, cx + a, cy - a, 1.5 * s, color)
        else:
            c.line(cx - a, cy + a * 0.6, cx + a, cy + a * 0.6, 1.5 * s, color)
        images[state] = c
    return Art((d, d), **images)


def pin(s, size):
    """Always on top: a pin, lit when on."""
    d = size[0] if size else px(18, s)
    images = {}
    for state in ("off", "on"):
        c = Canvas(d, d)
        color = ACCENT if state == "on" else DIM
        cx = d / 2.0
        c.circle(cx, d * 0.32, d * 0.2, color)
        c.line(cx, d * 0.45, cx, d * 0.88, 1.5 * s, color)
        c.line(cx - d * 0.26, d * 0.5, cx + d * 0.26, d * 0.5, 1.5 * s, color)
        images[state] = c
    return Art((d, d), **images)


def chip(s, size, text="", band="1"):
    """A band's number in its colour: dim when the band is out, filled when it is in."""
    ts = text_size(7, s)
    w, h = size or (px(22, s), px(15, s))
    color = BANDS[(int(band) - 1) % len(BANDS)]
    off, on = Canvas(w, h), Canvas(w, h)
    off.round_rect(0, 0, w, h, 3 * s, INSET)
    off.round_frame(0, 0, w, h, 3 * s, 1.0, shade(color, 0.55))
    _label(off, w, h, text, ts, shade(color, 0.75))
    on.round_rect(0, 0, w, h, 3 * s, color)
    _label(on, w, h, text, ts, rgb("#111417"), weight=1.2)
    return Art((w, h), off=off, on=on)


# Logos ------------------------------------------------------------------------------------------
PRODUCTS = {
    "arvento": ("OXILAUDIO", "ARVENTO"),
    "le": ("OXILAUDIO", "LE"),
    "volume": ("OXILVOLUME", "SD"),
    "yomra": ("OXILAUDIO", "YOMRA"),
    "kesto": ("OXILAUDIO", "KESTO MORVANE"),
    "pelk": ("OXILAUDIO", "PELK"),
}


def _wave(c, x, y, w, h, color, s):
    """The maker's mark: three bars of a sound wave."""
    for i, f in enumerate((0.5, 1.0, 0.7)):
        bh = h * f
        bx = x + i * w / 3.0
        c.round_rect(bx, y + (h - bh) / 2.0, bx + w / 3.0 - 1.5 * s, y + (h + bh) / 2.0, 1.2 * s, color)


def _wordmark(c, x, y, product, size, s, color, sub_color):
    name, sub = PRODUCTS[product]
    _wave(c, x, y, size * 1.0, size, color, s)
    x += size * 1.3
    c.text(x, y, name, size, color, weight=1.45, spacing=1.1)
    x += strokefont.measure(name, size, 1.45, 1.1) + size * 0.5
    c.text(x, y + size * 0.3, sub, size * 0.7, sub_color, weight=1.1)
    return x + strokefont.measure(sub, size * 0.7, 1.1)


def logo(s, size, product="arvento"):
    """The logo of a page; a click opens the maker's web page. Normal, pressed and hover."""
    ts = text_size(11, s)
    probe = Canvas(1, 1)
    w = size[0] if size else int(math.ceil(_wordmark(probe, 0, 0, product, ts, s, ACCENT, TEXT))) + px(4, s)
    h = size[1] if size else px(20, s)
    images = {}
    for state, color, sub in (("off", ACCENT, DIM), ("on", WHITE, TEXT), ("hover", shade(ACCENT, 1.0), WHITE)):
        c = Canvas(w, h)
        if state == "hover":
            c.round_rect(0, 0, w, h, 3 * s, with_alpha(ACCENT_DARK, 90))
        _wordmark(c, px(2, s), (h - ts) / 2.0, product, ts, s, color, sub)
        images[state] = c
    return Art((w, h), **images)


def brand(s, size, product="arvento"):
    """A launcher's large logo, centred in its size (the framework dims it while it is disabled)."""
    probe = Canvas(1, 1)
    ts = text_size(22, s)
    natural = _wordmark(probe, 0, 0, product, ts, s, ACCENT, TEXT)
    w = size[0] if size else int(math.ceil(natural)) + px(8, s)
    h = size[1] if size else px(40, s)
    while natural > w - px(8, s) and ts > 6:
        ts -= 0.5
        natural = _wordmark(probe, 0, 0, product, ts, s, ACCENT, TEXT)
    c = Canvas(w, h)
    _wordmark(c, (w - natural) / 2.0, (h - ts) / 2.0, product, ts, s, ACCENT, TEXT)
    return Art((w, h), off=c, on=c)


def about(s, size):
    """The framework's about image: the mark and the name, large."""
    w, h = px(360, s), px(120, s)
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, 12 * s, BG_BOTTOM, top=BG_TOP)
    c.round_frame(0, 0, w, h, 12 * s, 1.0, PANEL_LINE)
    _wordmark(c, px(24, s), px(30, s), "arvento", text_size(28, s), s, ACCENT, TEXT)
    c.text(w / 2.0, px(86, s), "VORLA AUDIO", text_size(9, s), DIM, align="center", spacing=1.6)
    return Art((w, h), image=c)


# Knobs and meters -------------------------------------------------------------------------------
KNOB_START, KNOB_END = -135.0, 135.0


def _polar(d):
    c = d / 2.0
    table = []
    for y in range(d):
        row = []
        for x in range(d):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            row.append((math.hypot(dx, dy), math.degrees(math.atan2(dx, -dy))))
        table.append(row)
    return table


def _knob_body(d, s):
    c = Canvas(d, d)
    m = d / 2.0
    c.ring(m, m, d * 0.40, d * 0.47, rgb("#262c33"), KNOB_START, KNOB_END)
    # A body lit from above.
    c.fill_sdf(m - d * 0.34, m - d * 0.34, m + d * 0.34, m + d * 0.34,
               lambda x, y: math.hypot(x - m, y - m) - d * 0.33,
               lambda x, y: mix(rgb("#4a535e"), rgb("#22272d"), clamp01((y - (m - d * 0.33)) / (d * 0.66))))
    c.ring(m, m, d * 0.325, d * 0.335, rgb("#59636f"))
    # Scale dots.
    for i in range(11):
        a = math.radians(KNOB_START + (KNOB_END - KNOB_START) * i / 10.0)
        c.circle(m + math.sin(a) * d * 0.495, m - math.cos(a) * d * 0.495, 0.6 * s, FAINT)
    return c


def knob(s, size, frames="65"):
    """A rotary knob: a sequence of frames from the lowest value to the highest, the value arc lit."""
    d = size[0] if size else px(48, s)
    steps = int(frames)
    body = _knob_body(d, s)
    polar = _polar(d)
    inner, outer = d * 0.40, d * 0.47
    strip = Canvas(d, d * steps)
    for k in range(steps):
        f = k / float(steps - 1)
        angle = KNOB_START + (KNOB_END - KNOB_START) * f
        frame = body.copy()
        for y in range(d):
            for x in range(d):
                r, a = polar[y][x]
                if inner - 1 < r < outer + 1 and KNOB_START <= a <= angle:
                    cover = clamp01(min(r - inner + 0.5, outer - r + 0.5))
                    if cover > 0:
                        frame.blend(x, y, ACCENT, cover)
        rad = math.radians(angle)
        m = d / 2.0
        frame.line(m + math.sin(rad) * d * 0.1, m - math.cos(rad) * d * 0.1, m + math.sin(rad) * d * 0.29,
                   m - math.cos(rad) * d * 0.29, max(1.6, 2.2 * s * d / 48.0), WHITE)
        strip.px[k * d * d * 4:(k + 1) * d * d * 4] = frame.px
    art = Art((d, d), sequence=strip)
    art.steps = steps
    return art


def needle(s, size, frames="41", channel="L"):
    """A needle meter, drawn as a knob sequence: the needle from -30 dB (left) to 0 dB (right)."""
    w, h = size or (px(64, s), px(44, s))
    steps = int(frames)
    face = Canvas(w, h)
    face.round_rect(0, 0, w, h, 5 * s, rgb("#1a1f24"), top=rgb("#2a3138"))
    face.round_frame(0, 0, w, h, 5 * s, 1.0, PANEL_LINE)
    cx, cy, r = w / 2.0, h * 0.92, h * 0.72
    for i in range(7):
        a = math.radians(-55 + 110 * i / 6.0)
        tick = RED if i == 6 else DIM
        face.line(cx + math.sin(a) * r * 0.82, cy - math.cos(a) * r * 0.82, cx + math.sin(a) * r,
                  cy - math.cos(a) * r, 1.0 * s, tick)
    face.text(px(5, s), h - px(10, s), channel, text_size(7, s), DIM)
    strip = Canvas(w, h * steps)
    for k in range(steps):
        frame = face.copy()
        a = math.radians(-55 + 110 * k / float(steps - 1))
        frame.line(cx, cy, cx + math.sin(a) * r * 0.95, cy - math.cos(a) * r * 0.95, 1.4 * s, ACCENT)
        frame.circle(cx, cy, 3 * s, FACE_LINE)
        strip.px[k * w * h * 4:(k + 1) * w * h * 4] = frame.px
    art = Art((w, h), sequence=strip)
    art.steps = steps
    return art


def _segments(c, w, h, lit, colors, vertical=True):
    """LED segments along the bar, coloured by position (colors: function of 0..1)."""
    n = max(4, int((h if vertical else w) / 4))
    length = h if vertical else w
    step = length / float(n)
    for i in range(n):
        f = (i + 0.5) / n
        color = colors(f)
        if not lit:
            color = mix(color, INSET, 0.78)
        if vertical:
            y1 = h - i * step
            c.rect(1, int(round(y1 - step + 1)), w - 1, int(round(y1)), color)
        else:
            x0 = i * step
            c.rect(int(round(x0)), 1, int(round(x0 + step - 1)), h - 1, color)


def _level_colors(f):
    return GREEN if f < 0.7 else AMBER if f < 0.9 else RED


def meter(s, size, orientation="vertical", palette="level"):
    """A level meter: unlit and lit bars of LED segments (the framework reveals the lit one up to
    the level), and a glass front drawn over it."""
    vertical = orientation == "vertical"
    w, h = size or ((px(8, s), px(120, s)) if vertical else (px(120, s), px(8, s)))
    colors = _level_colors if palette == "level" else (lambda f: mix(ACCENT_MID, ACCENT, f))
    unlit, lit = Canvas(w, h, INSET), Canvas(w, h, INSET)
    _segments(unlit, w, h, False, colors, vertical)
    _segments(lit, w, h, True, colors, vertical)
    glass = Canvas(w, h)
    glass.round_frame(0, 0, w, h, 2 * s, 1.0, with_alpha(WHITE, 40))
    if vertical:
        glass.rect(1, 1, max(2, w // 3), h - 1, with_alpha(WHITE, 28))
    else:
        glass.rect(1, 1, w - 1, max(2, h // 3), with_alpha(WHITE, 28))
    return Art((w, h), unlit=unlit, lit=lit, glass=glass)


def clip(s, size, frames="31"):
    """A clip lamp: a sequence in which only the last frame (the top of the range) is lit."""
    w, h = size or (px(8, s), px(6, s))
    steps = int(frames)
    strip = Canvas(w, h * steps)
    for k in range(steps):
        frame = Canvas(w, h)
        frame.round_rect(0, 0, w, h, 1.5 * s, RED if k == steps - 1 else mix(RED, INSET, 0.8))
        strip.px[k * w * h * 4:(k + 1) * w * h * 4] = frame.px
    art = Art((w, h), sequence=strip)
    art.steps = steps
    return art


# Sliders ----------------------------------------------------------------------------------------
def slider(s, size, orientation="vertical"):
    """A slider: a slot with a scale and a thumb. The thumb's centre travels the slot."""
    vertical = orientation == "vertical"
    w, h = size or ((px(26, s), px(140, s)) if vertical else (px(140, s), px(26, s)))
    tw, th = (px(24, s), px(12, s)) if vertical else (px(12, s), px(24, s))
    track = Canvas(w, h)
    if vertical:
        cx = w / 2.0
        for i in range(11):
            y = th / 2.0 + (h - th) * i / 10.0
            track.line(cx - px(10, s), y, cx - px(6, s), y, 1.0, FAINT)
            track.line(cx + px(6, s), y, cx + px(10, s), y, 1.0, FAINT)
        track.round_rect(cx - 2 * s, th / 2.0 - 2, cx + 2 * s, h - th / 2.0 + 2, 2 * s, INSET)
        track.round_frame(cx - 2 * s, th / 2.0 - 2, cx + 2 * s, h - th / 2.0 + 2, 2 * s, 1.0, INSET_LINE)
        area = (0, th // 2, w, h - 2 * (th // 2))
    else:
        cy = h / 2.0
        for i in range(11):
            x = tw / 2.0 + (w - tw) * i / 10.0
            track.line(x, cy - px(10, s), x, cy - px(6, s), 1.0, FAINT)
            track.line(x, cy + px(6, s), x, cy + px(10, s), 1.0, FAINT)
        track.round_rect(tw / 2.0 - 2, cy - 2 * s, w - tw / 2.0 + 2, cy + 2 * s, 2 * s, INSET)
        track.round_frame(tw / 2.0 - 2, cy - 2 * s, w - tw / 2.0 + 2, cy + 2 * s, 2 * s, 1.0, INSET_LINE)
        area = (tw // 2, 0, w - 2 * (tw // 2), h)
    thumb = Canvas(tw, th)
    _face(thumb, tw, th, 3 * s, rgb("#5a6470"), rgb("#363d46"), rgb("#6b7683"))
    if vertical:
        thumb.line(3 * s, th / 2.0, tw - 3 * s, th / 2.0, 1.6 * s, ACCENT)
    else:
        thumb.line(tw / 2.0, 3 * s, tw / 2.0, th - 3 * s, 1.6 * s, ACCENT)
    art = Art((w, h), thumb=thumb, track=track)
    art.areas["ThumbMovementArea"] = area
    art.areas["BackGroundPictRect"] = (0, 0, w, h)
    return art


# Fields, pop-ups and radio buttons --------------------------------------------------------------
def field(s, size):
    """The face of a value field (a text knob's text window)."""
    w, h = size or (px(48, s), px(16, s))
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, 3 * s, INSET)
    c.round_frame(0, 0, w, h, 3 * s, 1.0, INSET_LINE)
    return Art((w, h), erase=c)


def plain(s, size):
    """A text without a face of its own."""
    return Art(size or (px(120, s), px(16, s)))


def popup(s, size):
    """The closed face of a pop-up menu: a field with a down arrow."""
    w, h = size or (px(60, s), px(16, s))
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, 3 * s, FACE, top=FACE_TOP)
    c.round_frame(0, 0, w, h, 3 * s, 1.0, FACE_LINE)
    ax, ay, a = w - 7 * s, h / 2.0, 2.6 * s
    c.polygon([(ax - a, ay - a * 0.5), (ax + a, ay - a * 0.5), (ax, ay + a * 0.7)], ACCENT)
    return Art((w, h), face=c)


def radio(s, size, labels="A|B", columns=None):
    """A row (or grid) of buttons, one per state: all off, and all lit."""
    names = labels.split("|")
    cols = int(columns) if columns else len(names)
    rows = int(math.ceil(len(names) / float(cols)))
    ts = text_size(7.5, s)
    w, h = size or (px(64, s) * cols, px(22, s) * rows)
    cw, ch = w / float(cols), h / float(rows)
    images = {}
    for state in ("off", "on"):
        c = Canvas(w, h)
        for i, name in enumerate(names):
            x0, y0 = (i % cols) * cw, (i // cols) * ch
            cell = Canvas(int(round(cw)), int(round(ch)))
            if state == "on":
                _face(cell, cell.width, cell.height, 4 * s, ACCENT_DARK, shade(ACCENT_DARK, 0.8), ACCENT, 1)
                _label(cell, cell.width, cell.height, name, ts, WHITE)
            else:
                _face(cell, cell.width, cell.height, 4 * s, FACE_TOP, FACE, FACE_LINE, 1)
                _label(cell, cell.width, cell.height, name, ts, DIM)
            c.draw(cell, int(round(x0)), int(round(y0)))
        images[state] = c
    art = Art((w, h), **images)
    art.areas["divisions"] = (cols, rows)
    return art


# Equaliser graph and markers --------------------------------------------------------------------
FREQ_LOW, FREQ_HIGH = 16.0, 22000.0


def graph(s, size, gain="9"):
    """The equaliser graph's face: frequency and gain grid with their labels, and the plot area
    inside."""
    w, h = size or (px(400, s), px(140, s))
    limit = float(gain)
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, 5 * s, rgb("#0c0f12"), top=rgb("#141a1f"))
    c.round_frame(0, 0, w, h, 5 * s, 1.0, INSET_LINE)
    left, right, top, bottom = px(26, s), w - px(8, s), px(8, s), h - px(16, s)
    ts = text_size(6, s)

    def fx(f):
        return left + (right - left) * math.log(f / FREQ_LOW) / math.log(FREQ_HIGH / FREQ_LOW)

    for f, name in ((20, "20"), (50, "50"), (100, "100"), (200, "200"), (500, "500"), (1000, "1K"),
                    (2000, "2K"), (5000, "5K"), (10000, "10K"), (20000, "20K")):
        x = int(fx(f)) + 0.5
        c.line(x, top, x, bottom, 1.0, rgb("#1f262d"))
        c.text(x, bottom + px(4, s), name, ts, FAINT, align="center")
    step = 3.0 if limit <= 9 else 6.0
    v = -limit
    while v <= limit + 1e-9:
        y = int(top + (bottom - top) * (limit - v) / (2 * limit)) + 0.5
        c.line(left, y, right, y, 1.0, rgb("#2a333b") if abs(v) < 1e-9 else rgb("#1b2228"))
        c.text(left - px(4, s), y - ts / 2.0, "%+d" % v if v else "0", ts, FAINT, align="right")
        v += step
    art = Art((w, h), face=c)
    art.areas["PlotRect"] = (left, top, right - left, bottom - top)
    return art


def marker(s, size, band="1"):
    """A band's point in the graph: normal, selected (or dragged) with a white ring, and under the
    mouse with a soft halo."""
    d = size[0] if size else px(16, s)
    color = BANDS[(int(band) - 1) % len(BANDS)]
    normal, chosen, hover = Canvas(d, d), Canvas(d, d), Canvas(d, d)
    m = d / 2.0
    hover.circle(m, m, d * 0.5 - 0.5, with_alpha(color, 70))
    for c, ring in ((normal, None), (chosen, WHITE), (hover, None)):
        c.circle(m, m, d * 0.40, with_alpha(color, 225))
        if ring:
            c.ring(m, m, d * 0.40, d * 0.49, ring)
        c.text(m, m - d * 0.2, band if band != "10" else "0", text_size(d * 0.4 / s, s), rgb("#111417"),
               weight=1.2, align="center")
    return Art((d, d), normal=normal, selected=chosen, hover=hover)


# Looks made from another image ------------------------------------------------------------------
def tint(w, h, s, shape, color, alpha):
    """A see-through wash of the control's shape, drawn over its face: lighter under the mouse,
    darker while pressed."""
    c = Canvas(w, h)
    wash = with_alpha(color, alpha)
    if shape == "round":
        c.circle(w / 2.0, h / 2.0, min(w, h) / 2.0 - 0.5, wash)
    else:
        c.round_rect(0, 0, w, h, float(shape) * s, wash)
    return c


def focus_ring(w, h, s, round_=False):
    """Drawn over the control that has the keyboard selection: a ring round a knob or a round
    button, a frame round anything else."""
    c = Canvas(w, h)
    if round_:
        m, r = w / 2.0, min(w, h) / 2.0
        c.ring(m, h / 2.0, r - 1.6 * s, r, with_alpha(ACCENT, 230))
        c.ring(m, h / 2.0, r - 2.6 * s, r - 1.6 * s, with_alpha(ACCENT, 70))
        return c
    c.round_frame(0, 0, w, h, 4 * s, 1.6 * s, with_alpha(ACCENT, 230))
    c.round_frame(1.6 * s, 1.6 * s, w - 1.6 * s, h - 1.6 * s, 3 * s, 1.0 * s, with_alpha(ACCENT, 70))
    return c


KINDS = {
    "button": button, "switch": switch, "tab": tab, "segment": segment, "power": power, "arrow": arrow,
    "titlebutton": titlebutton, "pin": pin, "chip": chip, "logo": logo, "brand": brand, "knob": knob,
    "needle": needle, "meter": meter, "clip": clip, "slider": slider, "field": field,
    "plain": plain, "popup": popup, "radio": radio, "graph": graph, "marker": marker,
    "about": about,
}


# Backgrounds ------------------------------------------------------------------------------------
def background(width, height, s):
    """A page's base: the gradient of the window and its title bar."""
    c = Canvas(width, height)
    c.vgradient(0, 0, width, height, BG_TOP, BG_BOTTOM)
    bar = px(30, s)
    c.rect(0, 0, width, bar, BAR)
    c.rect(0, bar, width, bar + 1, BAR_LINE)
    return c


def panel(c, x, y, w, h, s, title=None, kind="panel"):
    r = 6 * s
    if kind == "inset":
        c.round_rect(x, y, x + w, y + h, r, INSET)
        c.round_frame(x, y, x + w, y + h, r, 1.0, INSET_LINE)
    elif kind == "flat":
        c.round_rect(x, y, x + w, y + h, r, shade(PANEL, 0.92))
    else:
        c.round_rect(x, y, x + w, y + h, r, PANEL, top=PANEL_TOP)
        c.round_frame(x, y, x + w, y + h, r, 1.0, PANEL_LINE)
    if title:
        c.text(x + 10 * s, y + 7 * s, title, text_size(7.5, s), ACCENT, weight=1.15, spacing=1.25)


def caption(c, x, y, text, s, size=7.0, color="dim", align="left", weight=1.0):
    colors = {"dim": DIM, "text": TEXT, "accent": ACCENT, "faint": FAINT, "white": WHITE}
    c.text(x, y, text, text_size(size, s), colors[color], weight, align=align, spacing=1.15)


def rule(c, x, y, w, s):
    c.rect(int(x), int(y), int(x + w), int(y) + 1, PANEL_LINE)
