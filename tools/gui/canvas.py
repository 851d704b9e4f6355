"""An RGBA drawing surface in plain Python: flat and gradient fills by rows, anti-aliased shapes by
signed distance (a pixel's cover is how far its centre lies inside the edge), and text in the
stroke font. Colours are (r, g, b, a) tuples of 0..255; alpha is straight, not premultiplied."""

import math

import strokefont


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t):
    """The colour t of the way from a to b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def shade(color, factor):
    """The colour with its red, green and blue scaled (alpha kept)."""
    return tuple(min(255, int(round(c * factor))) for c in color[:3]) + (color[3],)


def with_alpha(color, alpha):
    return tuple(color[:3]) + (alpha,)


def rgb(text, alpha=255):
    """A colour from "#rrggbb"."""
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


# Signed distances: negative inside, in pixels.
def sd_round_rect(x, y, cx, cy, hx, hy, r):
    qx = abs(x - cx) - (hx - r)
    qy = abs(y - cy) - (hy - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def sd_segment(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else clamp01(((x - ax) * dx + (y - ay) * dy) / length2)
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.px = bytearray(bytes(fill) * (width * height))

    def copy(self):
        other = Canvas.__new__(Canvas)
        other.width, other.height, other.px = self.width, self.height, bytearray(self.px)
        return other

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.px[i:i + 4])

    # Compositing --------------------------------------------------------------------------
    def blend(self, x, y, color, cover=1.0):
        """color over the pixel (x, y), with the given cover."""
        if x < 0 or y < 0 or x >= self.width or y >= self.height:
            return
        sa = color[3] * cover / 255.0
        if sa <= 0.0:
            return
        px = self.px
        i = (y * self.width + x) * 4
        if sa >= 1.0:
            px[i:i + 4] = bytes(color[:3]) + b"\xff"
            return
        da = px[i + 3] / 255.0
        oa = sa + da * (1.0 - sa)
        keep = da * (1.0 - sa)
        for k in range(3):
            px[i + k] = int((color[k] * sa + px[i + k] * keep) / oa + 0.5)
        px[i + 3] = int(oa * 255.0 + 0.5)

    def span(self, y, x0, x1, color):
        """Row y from x0 up to x1 (exclusive) covered by color."""
        if y < 0 or y >= self.height:
            return
        x0, x1 = max(0, x0), min(self.width, x1)
        if x1 <= x0:
            return
        if color[3] == 255:
            i = (y * self.width + x0) * 4
            self.px[i:i + (x1 - x0) * 4] = bytes(color) * (x1 - x0)
        else:
            for x in range(x0, x1):
                self.blend(x, y, color)

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, y0), min(self.height, y1)):
            self.span(y, x0, x1, color)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        h = max(1, y1 - y0 - 1)
        for y in range(max(0, y0), min(self.height, y1)):
            self.span(y, x0, x1, mix(top, bottom, (y - y0) / h))

    def draw(self, other, x, y):
        """Another canvas over this one, its top left at (x, y)."""
        for sy in range(other.height):
            ty = y + sy
            if ty < 0 or ty >= self.height:
                continue
            for sx in range(other.width):
                i = (sy * other.width + sx) * 4
                a = other.px[i + 3]
                if a:
                    self.blend(x + sx, ty, tuple(other.px[i:i + 3]) + (a,))

    def crop(self, x, y, width, height):
        out = Canvas(width, height)
        for row in range(height):
            sy = y + row
            if 0 <= sy < self.height:
                x0, x1 = max(0, x), min(self.width, x + width)
                if x1 > x0:
                    src = (sy * self.width + x0) * 4
                    dst = (row * width + (x0 - x)) * 4
                    out.px[dst:dst + (x1 - x0) * 4] = self.px[src:src + (x1 - x0) * 4]
        return out

    def scale_rgb(self, factor):
        """Red, green and blue of every pixel scaled by factor (0..1); alpha kept."""
        table = bytes(min(255, int(v * factor + 0.5)) for v in range(256))
        alpha = self.px[3::4]
        self.px = bytearray(self.px.translate(table))
        self.px[3::4] = alpha

    # Shapes by signed distance ------------------------------------------------------------
    def fill_sdf(self, x0, y0, x1, y1, distance, color):
        """Every pixel of the box whose centre lies within distance's shape; color is a colour or
        a function of the pixel centre giving one."""
        flat = not callable(color)
        for y in range(max(0, int(math.floor(y0))), min(self.height, int(math.ceil(y1)))):
            cy = y + 0.5
            for x in range(max(0, int(math.floor(x0))), min(self.width, int(math.ceil(x1)))):
                cover = clamp01(0.5 - distance(x + 0.5, cy))
                if cover > 0.0:
                    self.blend(x, y, color if flat else color(x + 0.5, cy), cover)

    def round_rect(self, x0, y0, x1, y1, r, color, top=None):
        """A filled rectangle with round corners of radius r; with top, a vertical gradient from
        top to color. Only the pixels near the edges are worked out one by one."""
        r = max(0.0, min(r, (x1 - x0) / 2.0, (y1 - y0) / 2.0))
        cx, cy, hx, hy = (x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) / 2.0
        height = max(1.0, y1 - y0 - 1)
        edge = int(math.ceil(r)) + 1
        left, right = int(x0), int(math.ceil(x1))
        inner0, inner1 = left + edge, right - edge
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            row = color if top is None else mix(top, color, clamp01((y - y0) / height))
            between_corners = y0 + edge <= y < y1 - edge
            if inner0 >= inner1:
                for x in range(left, right):
                    self._cover(x, y, sd_round_rect(x + 0.5, y + 0.5, cx, cy, hx, hy, r), row)
                continue
            for x in list(range(left, inner0)) + list(range(inner1, right)):
                self._cover(x, y, sd_round_rect(x + 0.5, y + 0.5, cx, cy, hx, hy, r), row)
            # The middle of a row has one cover: whole between the corners, else that of its centre.
            cover = 1.0 if between_corners else clamp01(0.5 - sd_round_rect(cx, y + 0.5, cx, cy, hx, hy, r))
            if cover >= 1.0:
                self.span(y, inner0, inner1, row)
            elif cover > 0.0:
                self.span(y, inner0, inner1, with_alpha(row, int(round(row[3] * cover))))

    def _cover(self, x, y, distance, color):
        cover = clamp01(0.5 - distance)
        if cover > 0.0:
            self.blend(x, y, color, cover)

    def round_frame(self, x0, y0, x1, y1, r, width, color):
        """The outline of a round rectangle, width pixels wide, inside its edge. The corners are
        worked out pixel by pixel, the straight sides a row or a column at a time."""
        cx, cy, hx, hy = (x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) / 2.0
        r = max(0.0, min(r, hx, hy))

        def distance(x, y):
            d = sd_round_rect(x, y, cx, cy, hx, hy, r)
            return max(d, -d - width)

        band = int(math.ceil(max(r, width))) + 2
        left, right, top, bottom = int(x0), int(math.ceil(x1)), int(y0), int(math.ceil(y1))
        for corner_x in (left, right - band):
            for corner_y in (top, bottom - band):
                self.fill_sdf(corner_x, corner_y, corner_x + band, corner_y + band, distance, color)
        for y in list(range(top, top + band)) + list(range(bottom - band, bottom)):
            cover = clamp01(0.5 - distance(cx, y + 0.5))
            if cover > 0.0:
                self.span(y, left + band, right - band, with_alpha(color, int(round(color[3] * cover))))
        for x in list(range(left, left + band)) + list(range(right - band, right)):
            cover = clamp01(0.5 - distance(x + 0.5, cy))
            if cover > 0.0:
                for y in range(max(0, top + band), min(self.height, bottom - band)):
                    self.blend(x, y, color, cover)

    def circle(self, cx, cy, r, color):
        self.fill_sdf(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
                      lambda x, y: math.hypot(x - cx, y - cy) - r, color)

    def ring(self, cx, cy, inner, outer, color, start=None, end=None):
        """A ring between two radii; with start and end (degrees, clockwise from the top), only the
        arc between them, with square ends."""
        mid, half = (inner + outer) / 2.0, (outer - inner) / 2.0

        def distance(x, y):
            d = abs(math.hypot(x - cx, y - cy) - mid) - half
            if start is None:
                return d
            angle = math.degrees(math.atan2(x - cx, cy - y))
            # Distance along the circle to the arc, for the square ends.
            a0, a1 = start, end
            if a0 <= angle <= a1:
                return d
            gap = min(abs(angle - a0), abs(angle - a1)) * math.pi / 180.0 * mid
            return max(d, gap)

        self.fill_sdf(cx - outer - 1, cy - outer - 1, cx + outer + 1, cy + outer + 1, distance, color)

    def line(self, ax, ay, bx, by, width, color):
        half = width / 2.0
        self.fill_sdf(min(ax, bx) - half - 1, min(ay, by) - half - 1, max(ax, bx) + half + 1,
                      max(ay, by) + half + 1, lambda x, y: sd_segment(x, y, ax, ay, bx, by) - half, color)

    def polygon(self, points, color):
        """A filled polygon (even-odd rule), anti-aliased at its edges."""
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        edges = list(zip(points, points[1:] + points[:1]))

        def distance(x, y):
            inside = False
            d = float("inf")
            for (ax, ay), (bx, by) in edges:
                d = min(d, sd_segment(x, y, ax, ay, bx, by))
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            return -d if inside else d

        self.fill_sdf(min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1, distance, color)

    # Text -----------------------------------------------------------------------------------
    def text(self, x, y, text, size, color, weight=1.0, align="left", spacing=1.0):
        """Text in the stroke font with its capitals size pixels high; (x, y) is the top left of
        the capitals for align "left", their top centre for "center", their top right for
        "right"."""
        mask = strokefont.render(text, size, weight, spacing)
        if align == "center":
            x -= mask.width / 2.0
        elif align == "right":
            x -= mask.width
        ox, oy = int(round(x + mask.left)), int(round(y + mask.top))
        for my in range(mask.height):
            row = mask.cover[my]
            for mx in range(mask.width):
                c = row[mx]
                if c:
                    self.blend(ox + mx, oy + my, color, c)
