#!/usr/bin/env python3
"""Makes the plug-in's GUI resources from the page layouts: the GUI description ("XGUI" 1000),
every skin image ("PNG_"), the icon and the cursors, and a resource script that names them all.

    generate.py --layouts resources/gui --out build/gui

The output depends on nothing but the layouts and this tool, so two runs give the same bytes."""

import argparse
import hashlib
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout  # noqa: E402
import png  # noqa: E402
import skins  # noqa: E402
import winres  # noqa: E402
import xgui  # noqa: E402
from canvas import Canvas  # noqa: E402
from xgui import Placed, TextWindow  # noqa: E402

# Image ids. The backgrounds keep the ids of their pages; the control art of each drawing scale
# has a block of its own, the disable layers (cut from their page's background) another.
ABOUT_ID = 102
BLANK_ID = 20002
SCALE_BLOCKS = {1.0: 1000, 1.15: 3000, 1.2: 5000, 1.4: 6000, 1.5: 7000}
BLOCK_SIZE = 2000
LAYER_BLOCK = 11000
MISSING_BACKGROUND = 150041  # named by the description, borne by no image
IMAGE_COUNT = 600            # the skins the library carries

# Parameters without a scale: their text windows show their labels; they take no mouse input.
LABEL_PARAMS = {"PARAM_LABEL_SOUNDMODE_MUSIC", "PARAM_LABEL_SOUNDMODE_CINEMA", "PARAM_LABEL_SOUNDMODE_GAMES",
                "PARAM_LABEL_HEADPHONES_SMALL", "PARAM_LABEL_HEADPHONES_MEDIUM", "PARAM_LABEL_HEADPHONES_LARGE",
                "PARAM_LABEL_COPYRIGHT", "PARAM_LABEL_SPEAKERS", "PARAM_NON_ACTIVE_LAYER",
                "PARAM_LABEL_NOT_ACTIVE", "PARAM_LABEL_METERS_CAPTION", "PARAM_LABEL_LAUNCHER_TEXT",
                "PARAM_PRESET_CHANGE_NOTIFICATION", "PARAM_PARAMETER_CHANGE_NOTIFICATION",
                "PARAM_DISABLED_RADIO_BUTTONS"}
MOMENTARY_ART = {"button", "arrow", "titlebutton"}
# The shape of each kind's face, for the washes drawn over it under the mouse and while pressed:
# round, or the corner radius at scale 1.
SHAPES = {"button": "4", "tab": "4", "arrow": "4", "segment": "4", "logo": "3", "switch": "3", "chip": "3",
          "popup": "3", "power": "round", "titlebutton": "round", "pin": "round", "brand": "6"}
WASHES = {"hover": (skins.WHITE, 34), "pressed": ((0, 0, 0, 255), 80)}
# The dimming over a page's content while the endpoint cannot be processed.
LAYER_WASH = (0, 0, 0, 150)


class GenerationError(Exception):
    pass


class Images:
    """Every image once, by what it shows; ids are handed out in the order of first use."""

    def __init__(self):
        self.ids = {}
        self.canvases = {}
        self.next = dict(SCALE_BLOCKS)
        self.next["layer"] = LAYER_BLOCK

    def add(self, key, canvas, block):
        if key in self.ids:
            return self.ids[key]
        image = self.next[block]
        start = SCALE_BLOCKS.get(block, LAYER_BLOCK)
        if image >= start + BLOCK_SIZE:
            raise GenerationError("image block %s is full" % block)
        self.next[block] += 1
        self.ids[key] = image
        self.canvases[image] = canvas
        return image

    def listing(self, pages):
        """One line per image: its id, its size and what it shows (for people looking for an image)."""
        what = {image: key for key, image in self.ids.items()}
        for page in pages.values():
            what.setdefault(page.background, ("background", page.code))
        what.setdefault(ABOUT_ID, ("about",))
        what.setdefault(BLANK_ID, ("clear",))
        lines = []
        for image in sorted(self.canvases):
            canvas = self.canvases[image]
            key = what.get(image, ("?",))
            lines.append("%5d %4dx%-4d %s" % (image, canvas.width, canvas.height,
                                             " ".join(str(k) for k in key if k != ())))
        return "\n".join(lines) + "\n"

    def fixed(self, image, canvas):
        if image in self.canvases:
            raise GenerationError("image %d made twice" % image)
        self.canvases[image] = canvas
        return image


def parse_art(text, where):
    match = re.match(r"^(\w+)(?:\((.*)\))?$", text or "")
    if not match or match.group(1) not in skins.KINDS and match.group(1) != "layer":
        raise GenerationError("%s: unknown art %s" % (where, text))
    args = tuple(a.strip() for a in match.group(2).split(",")) if match.group(2) else ()
    return match.group(1), args


class Generator:
    def __init__(self, model):
        self.model = model
        self.images = Images()
        self.art_cache = {}
        self.placed = []
        self.layers = []
        self.pages = model.pages
        self.blank = self.images.fixed(BLANK_ID, Canvas(1, 1))
        self.images.fixed(ABOUT_ID, skins.about(1.0, None).images["image"])

    # Art ----------------------------------------------------------------------------------
    def art(self, kind, args, scale, size):
        key = (kind, args, scale, size)
        if key not in self.art_cache:
            self.art_cache[key] = skins.KINDS[kind](scale, size, *args)
        return self.art_cache[key]

    def image(self, kind, args, scale, size, role, art):
        block = scale if scale in SCALE_BLOCKS else None
        if block is None:
            raise GenerationError("no image block for scale %s" % scale)
        return self.images.add((kind, args, scale, art.size, role), art.images[role], block)

    def wash(self, p, kind, scale, use):
        """A see-through wash of the controller's shape (use: hover or pressed), once for each size."""
        w, h = p.rect[2], p.rect[3]
        shape = SHAPES.get(kind, "3")
        key = (use, "wash", scale, (w, h), "round" if shape == "round" else "corner " + shape)
        if key not in self.images.ids:
            return self.images.add(key, skins.tint(w, h, scale, shape, *WASHES[use]), scale)
        return self.images.ids[key]

    def hover_and_pressed(self, p, kind, scale, hover=None):
        p.bitmap_list.append(("Hover", hover if hover is not None else self.wash(p, kind, scale, "hover")))
        p.bitmap_list.append(("Pressed", self.wash(p, kind, scale, "pressed")))

    def focus(self, p, scale, round_):
        w, h = p.rect[2], p.rect[3]
        key = ("selected", "ring" if round_ else "frame", scale, (w, h))
        if key not in self.images.ids:
            return self.images.add(key, skins.focus_ring(w, h, scale, round_), scale)
        return self.images.ids[key]

    # Placement ----------------------------------------------------------------------------
    def place_all(self):
        for c in self.model.controllers:
            pages = [self.pages[code] for code in c.pages]
            if pages[0].base is None:
                scales = {p.scale for p in pages}
                if len(scales) != 1:
                    raise GenerationError("%s: %s spans pages of different scales" % (c.where, c.name))
                self.place(c, c.pages, (1.0, 1.0, pages[0].scale), pages[0].scale)
                copies = {len(p.derived) for p in pages}
                if len(copies) != 1:
                    raise GenerationError("%s: %s spans pages with different derived pages" % (c.where, c.name))
                for k in range(copies.pop()):
                    derived = [p.derived[k] for p in pages]
                    self.place(c, [d.code for d in derived], self.one_transform(derived, c), 1.0)
            else:
                self.place(c, c.pages, self.one_transform(pages, c), 1.0)

    def one_transform(self, pages, c):
        transforms = {p.transform() for p in pages}
        if len(transforms) != 1:
            raise GenerationError("%s: %s spans derived pages of different sizes" % (c.where, c.name))
        return transforms.pop()

    def place(self, c, codes, transform, base_scale):
        sx, sy, s = transform
        kind, args = parse_art(c.options.get("art"), c.where)
        if kind == "layer":
            natural = c.size
            if natural is None:
                raise GenerationError("%s: a layer needs its size" % c.where)
            art = None
        else:
            natural = c.size or self.art(kind, args, base_scale, None).size
        if (sx, sy) == (1.0, 1.0):
            rect = (c.x, c.y) + tuple(natural)
            size = c.size
        else:
            size = (int(round(natural[0] * s)), int(round(natural[1] * s))) if c.size else None
            if kind == "layer":
                size = (int(round(natural[0] * sx)), int(round(natural[1] * sy)))
            w, h = size if size else self.art(kind, args, s, None).size
            cx, cy = (c.x + natural[0] / 2.0) * sx, (c.y + natural[1] / 2.0) * sy
            if kind == "layer":
                rect = (int(round(c.x * sx)), int(round(c.y * sy)), w, h)
            else:
                rect = (int(round(cx - w / 2.0)), int(round(cy - h / 2.0)), w, h)
        if kind != "layer":
            art = self.art(kind, args, s, size)
            rect = rect[:2] + tuple(art.size)
        p = Placed(c, list(codes), rect)
        p.transform = transform
        self.fill(p, kind, args, s, size, art)
        # A controller that takes the mouse shows a ring of its own size while it is selected; one
        # that only shows something (a layer, a meter, a label) shows no frame when a click selects it.
        if "DisplayCursor" in p.flags:
            p.bitmap_list.append(("Selected", self.focus(p, s, p.klass == "RotationKnob" or kind == "power")))
        else:
            p.bitmap_list.append(("Selected", self.blank))
        self.placed.append(p)

    def text_window(self, p, s, where_default, erase=None):
        c = p.source
        where = c.options.get("value", where_default)
        if where == "none":
            return None
        x, y, w, h = p.rect
        size = int(round(float(c.options.get("font", "10" if where == "inside" else "11")) * s))
        line = int(round(size * 1.4))
        width = int(round(float(c.options.get("valuew", "0")) * s)) or w + int(round(36 * s))
        if where == "inside":
            rect = (x, y, w, h)
        elif where == "below":
            rect = (x + (w - width) // 2, y + h + int(round(2 * s)), width, line)
        elif where == "above":
            rect = (x + (w - width) // 2, y - line - int(round(2 * s)), width, line)
        elif where == "right":
            rect = (x + w + int(round(4 * s)), y + (h - line) // 2, width, line)
        elif where == "left":
            rect = (x - width - int(round(4 * s)), y + (h - line) // 2, width, line)
        else:
            raise GenerationError("%s: value=%s" % (c.where, where))
        color = skins.rgb(c.options["color"]) if "color" in c.options else skins.TEXT
        justification = c.options.get("align", "Center")
        return TextWindow(rect, size, color, justification, "bold" in c.options, erase)

    def registers(self, p, param, index, lead):
        if param.registers:
            return param.registers
        if index > 0:
            return ["None"]
        return lead

    def bind(self, p, lead_registers, window=None):
        for i, param in enumerate(p.source.params):
            registers = self.registers(p, param, i, lead_registers)
            p.params.append((param.name, registers, param.update, window if i == 0 else None))

    def fill(self, p, kind, args, s, size, art):
        c, klass = p.source, p.klass
        image = lambda role: self.image(kind, args, s, size, role, art)  # noqa: E731
        label = c.params[0].name in LABEL_PARAMS
        if kind == "layer":
            self.layers.append(p)
            p.flags = []
            self.bind(p, ["CanDisable"])
            return
        if klass in ("Toggle", "HyperlinkToggle"):
            momentary = kind in MOMENTARY_ART or "momentary" in c.options
            if art.steps:
                p.sequence = (image("sequence"), art.steps)
            else:
                p.class_images = [image("off"), image("on")]
            if kind == "brand":
                # A launcher's logos only show which edition this is.
                self.bind(p, ["CanDisable"])
                return
            self.hover_and_pressed(p, kind, s, image("hover") if "hover" in art.images else None)
            p.flags = ["DisplayCursor"]
            self.bind(p, ["MouseUp" if momentary else "MouseDown", "CanDisable"])
        elif klass in ("Slider", "TooltipSlider"):
            p.class_images = [image("thumb"), image("track")]
            p.class_rects = dict(art.areas)
            vertical = (args[0] if args else "vertical") == "vertical"
            p.direction = "Vertical" if vertical else "Horizontal"
            p.flags = ["Automatable", "DisplayCursor"]
            p.bitmap_list.append(("Hover", self.wash(p, kind, s, "hover")))
            window = self.text_window(p, s, "none")
            self.bind(p, ["MouseVertical" if vertical else "MouseHorizontal", "OptionReset", "CanDisable"], window)
        elif klass == "RotationKnob":
            p.sequence = (image("sequence"), art.steps)
            p.direction = "Vertical"
            window = self.text_window(p, s, "below")
            if kind == "needle":
                self.bind(p, ["None"], window)
            else:
                p.flags = ["Automatable", "DisplayCursor"]
                self.hover_and_pressed(p, "power", s)
                self.bind(p, ["MouseVertical", "OptionReset", "CanDisable"], window)
        elif klass == "TextKnob":
            erase = image("erase") if "erase" in art.images else None
            window = self.text_window(p, s, "inside", erase)
            if window is None:
                raise GenerationError("%s: a text knob needs its text window" % c.where)
            if label:
                self.bind(p, ["None", "CanDisable"], window)
            else:
                p.direction = "Vertical"
                p.flags = ["Automatable", "DisplayCursor"]
                self.hover_and_pressed(p, kind, s)
                self.bind(p, ["MouseVertical", "OptionReset", "CanDisable"], window)
        elif klass == "VU":
            if art.steps:
                p.sequence = (image("sequence"), art.steps)
            else:
                p.class_images = [image("unlit"), image("lit")]
            if args and args[0] == "horizontal":
                p.direction = "Horizontal"
            if "glass" in art.images:
                p.bitmap_list.append(("Overlay", image("glass")))
            self.bind(p, ["None"])
        elif klass == "Popup":
            p.class_images = [image("face")]
            self.hover_and_pressed(p, kind, s)
            p.menu = [item for item in c.options.get("menu", "").split("|") if item]
            if not p.menu:
                raise GenerationError("%s: a pop-up needs its menu" % c.where)
            x, y, w, h = p.rect
            window = TextWindow((x + int(round(4 * s)), y, w - int(round(13 * s)), h),
                                int(round(float(c.options.get("font", "10")) * s)), skins.TEXT, "Left")
            p.flags = ["DisplayCursor"]
            self.bind(p, ["PopUp", "CanDisable"], window)
        elif klass == "RadioButton":
            p.class_images = [image("off"), image("on")]
            cols, rows = art.areas["divisions"]
            p.class_data = [("NumHorizDivisions", cols), ("NumVertDivisions", rows)]
            p.flags = ["DisplayCursor"]
            self.hover_and_pressed(p, "button", s)
            self.bind(p, ["RadioButton", "CanDisable"])
        elif klass == "Marker":
            p.class_images = [image("normal"), image("selected")]
            p.bitmap_list = [("Hover", image("hover"))]
            p.direction = "Both"
            p.flags = ["DisplayCursor"]
            self.bind(p, ["MouseHorizontal"])
        elif klass == "Graph":
            p.class_images = [image("face")]
            p.class_rects = {"PlotRect": art.areas["PlotRect"]}
            if "axis" in c.options:
                p.class_data = [("VerticalAxis", c.options["axis"])]
            p.dependents = [n for n in c.options.get("markers", "").split(",") if n]
            self.bind(p, ["None"])
        else:
            raise GenerationError("%s: no class %s" % (c.where, klass))

    # Backgrounds and layers ---------------------------------------------------------------
    def draw_art(self, canvas, statements, transform):
        sx, sy, s = transform
        for kind, args, options, where in statements:
            try:
                if kind == "panel":
                    x, y, w, h = (float(v) for v in args[:4])
                    skins.panel(canvas, x * sx, y * sy, w * sx, h * sy, s, options.get("title"),
                                options.get("kind", "panel"))
                elif kind == "text":
                    x, y = float(args[0]) * sx, float(args[1]) * sy
                    skins.caption(canvas, x, y, args[2], s, float(options.get("size", 7)), options.get("color", "dim"),
                                  options.get("align", "left"), float(options.get("weight", 1)))
                elif kind == "rule":
                    x, y, w = (float(v) for v in args[:3])
                    skins.rule(canvas, x * sx, y * sy, w * sx, s)
                else:
                    raise GenerationError("%s: art %s" % (where, kind))
            except (ValueError, IndexError) as error:
                raise GenerationError("%s: %s %s: %s" % (where, kind, " ".join(args), error))

    def render_pages(self):
        self.page_art = {}
        for code in self.model.order:
            page = self.pages[code]
            transform = page.transform()
            canvas = skins.background(page.width, page.height, transform[2])
            if page.base is not None:
                self.draw_art(canvas, page.base.art, transform)
            self.draw_art(canvas, page.art, transform)
            self.page_art[code] = canvas
            if page.background == MISSING_BACKGROUND:
                continue
            shared = self.images.canvases.get(page.background)
            if shared is None:
                self.images.fixed(page.background, canvas)
            elif (shared.width, shared.height, shared.px) != (canvas.width, canvas.height, canvas.px):
                raise GenerationError("%s: page %s draws its background %d unlike the page that shares it"
                                      % (page.where, code, page.background))

    def render_layers(self):
        """A layer dims the content under it while it is enabled; disabled (the usual case) it draws
        the page's background under it again over that. On a page without a background image the
        layer carries the page's art itself."""
        for p in self.layers:
            page = self.pages[p.codes[0]]
            x, y, w, h = p.rect
            face = self.page_art[p.codes[0]].crop(x, y, w, h)
            key = ("layer", tuple(p.codes), tuple(p.rect))
            if page.background == MISSING_BACKGROUND:
                dim = face.copy()
                dim.scale_rgb(0.42)
                normal = self.images.add(key + ("dim",), dim, "layer")
            else:
                wash = ("layer wash", w, h)
                normal = self.images.ids.get(wash) or self.images.add(wash, Canvas(w, h, LAYER_WASH), "layer")
            p.class_images = [normal, normal]
            p.bitmap_list = [("Disabled", self.images.add(key + ("face",), face, "layer"))]

    # Checks ---------------------------------------------------------------------------------
    def check(self):
        for code in self.model.order:
            page = self.pages[code]
            names = set()
            for p in self.placed:
                if code not in p.codes:
                    continue
                if p.name in names:
                    raise GenerationError("%s: two controllers named %s on %s" % (p.source.where, p.name, code))
                names.add(p.name)
                x, y, w, h = p.rect
                if x < 0 or y < 0 or x + w > page.width or y + h > page.height:
                    raise GenerationError("%s: %s (%d %d %d %d) leaves page %s (%d x %d)"
                                          % (p.source.where, p.name, x, y, w, h, code, page.width, page.height))
        ids = sorted(self.images.canvases)
        if len(ids) != IMAGE_COUNT or ids[0] != ABOUT_ID or ids[-1] != BLANK_ID:
            raise GenerationError("the skins are %d images from %d to %d; the library carries %d from %d to %d "
                                  "(add or drop looks so the art keeps that count)"
                                  % (len(ids), ids[0], ids[-1], IMAGE_COUNT, ABOUT_ID, BLANK_ID))
        every = {p.name for p in self.placed}
        for direction, names in self.model.tabs.items():
            for name in names:
                if name not in every:
                    raise GenerationError("tab %s names %s, which no page shows" % (direction, name))


def summary(generator):
    lines = []
    for code in generator.model.order:
        counts = {}
        for p in generator.placed:
            if code in p.codes:
                counts[p.klass] = counts.get(p.klass, 0) + 1
        lines.append("%s %3d %s" % (code, sum(counts.values()),
                                    ", ".join("%s %d" % kv for kv in sorted(counts.items(), key=lambda kv: -kv[1]))))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layouts", required=True, help="folder of the page layouts")
    parser.add_argument("--out", required=True, help="folder for the generated resources")
    parser.add_argument("--summary", action="store_true", help="print each page's controllers by class")
    options = parser.parse_args()
    started = time.time()

    names = sorted(n for n in os.listdir(options.layouts) if n.endswith(".layout"))
    names.sort(key=lambda n: n != "common.layout")
    try:
        model = layout.read([os.path.join(options.layouts, n) for n in names])
        generator = Generator(model)
        generator.place_all()
        generator.render_pages()
        generator.render_layers()
        generator.check()
    except (layout.LayoutError, GenerationError) as error:
        sys.exit("generate.py: %s" % error)

    out = os.path.abspath(options.out)
    os.makedirs(os.path.join(out, "png"), exist_ok=True)
    views = []
    for code in model.order:
        page = model.pages[code]
        views.append(([code], (0, 0, page.width, page.height)))
    backgrounds = [(code, model.pages[code].background) for code in model.order]
    xgui.write(os.path.join(out, "GuiDescription.xml"), views, backgrounds, model.tabs, generator.placed)

    made = [('1000 XGUI "%s"', os.path.join(out, "GuiDescription.xml"), None)]
    for image in sorted(generator.images.canvases):
        canvas = generator.images.canvases[image]
        made.append(('%d PNG_ "%%s"' % image, os.path.join(out, "png", "%d.png" % image),
                     png.encode(canvas.width, canvas.height, bytes(canvas.px))))
    made = [(line % path, path, data) for line, path, data in made] + winres.files(out)
    digest = hashlib.sha256()
    for line, path, data in made:
        if data is None:
            with open(path, "rb") as f:
                data = f.read()
        else:
            _write_if_changed(path, data)
        digest.update(line.encode() + data)
    # The digest of everything the script names: the script changes whenever any file does, so the
    # resource compiler runs again.
    script = ["// Made by tools/gui/generate.py from resources/gui: do not edit.",
              "// Contents %s" % digest.hexdigest()] + [line for line, _, _ in made]
    _write_if_changed(os.path.join(out, "GeneratedResources.rc"), ("\n".join(script) + "\n").encode())
    _write_if_changed(os.path.join(out, "Images.txt"), generator.images.listing(model.pages).encode())
    if options.summary:
        print(summary(generator))
    print("generate.py: %d controllers, %d images in %.1f s" % (len(generator.placed), len(generator.images.canvases),
                                                               time.time() - started))


def _write_if_changed(path, data):
    """Leaves a file that already holds these bytes alone, so the build does not redo its users."""
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
