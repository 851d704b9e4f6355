"""Reader of the page layouts (resources/gui/*.layout): pages, their background art and their
controllers. The language is described in resources/gui/README.md."""

import math
import re
import shlex


class LayoutError(Exception):
    pass


CLASSES = ("Toggle", "HyperlinkToggle", "Slider", "TooltipSlider", "RotationKnob", "TextKnob", "VU", "Popup",
           "RadioButton", "Marker", "Graph")


class Page:
    def __init__(self, code, width, height, background, scale, base, where):
        self.code = code
        self.width, self.height = width, height
        self.background = background
        self.scale = scale        # art scale of an own page
        self.base = base          # the page this one is derived from, or None
        self.where = where
        self.art = []             # background statements: (kind, args, options)
        self.derived = []         # pages derived from this one

    def transform(self):
        """(sx, sy, art scale) from the base page's coordinates to this page's."""
        if self.base is None:
            return 1.0, 1.0, self.scale
        sx, sy = self.width / self.base.width, self.height / self.base.height
        return sx, sy, math.floor(min(sx, sy) * 20 + 1e-9) / 20.0


class Param:
    def __init__(self, name, registers, update):
        self.name = name
        self.registers = registers
        self.update = update


class Controller:
    def __init__(self, klass, name, x, y, size, options, params, pages, where):
        self.klass = klass
        self.name = name
        self.x, self.y = x, y
        self.size = size          # (w, h) or None: the art's own size
        self.options = options    # key -> text
        self.params = params
        self.pages = pages        # codes, all own pages or all derived from one base
        self.where = where


_NUMBER = re.compile(r"^-?\d+(\.\d+)?$")


def strip_comment(line):
    """The line without its comment: from a "#" at its start or after a blank (colours such as
    color=#C8D0D8 keep theirs)."""
    return re.split(r"(?:^|\s)#", line, maxsplit=1)[0].strip()


class _Reader:
    def __init__(self):
        self.pages = {}
        self.order = []
        self.controllers = []
        self.tabs = {"horizontal": [], "vertical": []}
        self.macros = {}
        self.variables = {}

    # Text expansion ----------------------------------------------------------------------------
    def expand(self, text, scope, where):
        def value(match):
            try:
                result = eval(match.group(1), {"__builtins__": {}, "round": round, "int": int, "min": min,
                                                "max": max}, scope)
            except Exception as error:
                raise LayoutError("%s: cannot work out {%s}: %s" % (where, match.group(1), error))
            if isinstance(result, float) and result.is_integer():
                result = int(result)
            return str(result)
        return re.sub(r"\{([^{}]*)\}", value, text)

    # Statements --------------------------------------------------------------------------------
    def run(self, lines, scope, state):
        i = 0
        while i < len(lines):
            where, raw = lines[i]
            text = strip_comment(raw)
            i += 1
            if not text:
                continue
            head = text.split(None, 1)[0]
            if head in ("for", "define"):
                body, i = self.block(lines, i, where)
                if head == "for":
                    self.loop(self.expand(text, scope, where), body, scope, state, where)
                else:
                    match = re.match(r"define\s+(\w+)\s*\(([^)]*)\)\s*$", text)
                    if not match:
                        raise LayoutError("%s: define NAME(arguments)" % where)
                    args = [a.strip() for a in match.group(2).split(",") if a.strip()]
                    self.macros[match.group(1)] = (args, body)
                continue
            if head == "end":
                raise LayoutError("%s: end without for or define" % where)
            self.statement(self.expand(text, scope, where), scope, state, where)

    def block(self, lines, i, where):
        depth, body = 1, []
        while i < len(lines):
            text = strip_comment(lines[i][1])
            head = text.split(None, 1)[0] if text else ""
            if head in ("for", "define"):
                depth += 1
            elif head == "end":
                depth -= 1
                if depth == 0:
                    return body, i + 1
            body.append(lines[i])
            i += 1
        raise LayoutError("%s: no end" % where)

    def loop(self, text, body, scope, state, where):
        match = re.match(r"for\s+(\w+)\s+in\s+(.+)$", text)
        if not match:
            raise LayoutError("%s: for NAME in A..B, or for NAME in a,b,c" % where)
        name, items = match.group(1), match.group(2).strip()
        span = re.match(r"^(-?\d+)\.\.(-?\d+)$", items)
        values = list(range(int(span.group(1)), int(span.group(2)) + 1)) if span else \
            [int(v) if _NUMBER.match(v) else v for v in (s.strip() for s in items.split(","))]
        for v in values:
            inner = dict(scope)
            inner[name] = v
            self.run(body, inner, state)

    def statement(self, text, scope, state, where):
        try:
            words = shlex.split(text)
        except ValueError as error:
            raise LayoutError("%s: %s" % (where, error))
        head = words[0]
        if head == "page":
            self.page(words, where)
        elif head == "on":
            codes = words[1:]
            for code in codes:
                if code not in self.pages:
                    raise LayoutError("%s: no page %s declared" % (where, code))
            bases = {self.pages[c].base.code if self.pages[c].base else None for c in codes}
            if len(bases) != 1 or (None not in bases and len(codes) != len(set(codes))):
                raise LayoutError("%s: on names own pages or pages derived from one base only" % where)
            state["pages"] = codes
        elif head == "let":
            match = re.match(r"let\s+(\w+)\s*=\s*(.+)$", text)
            if not match:
                raise LayoutError("%s: let NAME = value" % where)
            scope[match.group(1)] = self.number(self.expand("{%s}" % match.group(2), scope, where), where)
        elif head == "use":
            match = re.match(r"use\s+(\w+)\s*\(([^)]*)\)\s*$", text)
            if not match or match.group(1) not in self.macros:
                raise LayoutError("%s: use of an unknown macro" % where)
            args, body = self.macros[match.group(1)]
            given = [a.strip().strip('"') for a in match.group(2).split(",") if a.strip()]
            if len(given) != len(args):
                raise LayoutError("%s: %s takes %d arguments" % (where, match.group(1), len(args)))
            inner = dict(scope)
            for a, g in zip(args, given):
                inner[a] = self.number(g, where) if _NUMBER.match(g) else g
            self.run(body, inner, state)
        elif head == "tab":
            if len(words) < 2 or words[1] not in self.tabs:
                raise LayoutError("%s: tab horizontal|vertical NAME..." % where)
            self.tabs[words[1]] += words[2:]
        elif head in ("panel", "text", "rule", "art"):
            self.background(words, state, where)
        elif head in CLASSES:
            self.controller(words, state, where)
        else:
            raise LayoutError("%s: unknown statement %s" % (where, head))

    def number(self, text, where):
        if not _NUMBER.match(str(text)):
            raise LayoutError("%s: %s is not a number" % (where, text))
        value = float(text)
        return int(value) if value.is_integer() else value

    def page(self, words, where):
        if len(words) < 3 or not re.match(r"^\d+x\d+$", words[2]):
            raise LayoutError("%s: page CODE WIDTHxHEIGHT background=ID [scale=S] [from=CODE]" % where)
        code = words[1]
        if len(code) != 4 or code in self.pages:
            raise LayoutError("%s: page code %s" % (where, code))
        options = self.options(words[3:], where)
        width, height = (int(v) for v in words[2].split("x"))
        base = None
        if "from" in options:
            base = self.pages.get(options["from"])
            if base is None or base.base is not None:
                raise LayoutError("%s: %s derives from an own page declared before it" % (where, code))
        if "background" not in options:
            raise LayoutError("%s: page %s has no background" % (where, code))
        page = Page(code, width, height, int(options["background"]), float(options.get("scale", 1)), base, where)
        if base is not None:
            base.derived.append(page)
        self.pages[code] = page
        self.order.append(code)

    def options(self, words, where):
        options = {}
        for word in words:
            if "=" not in word:
                raise LayoutError("%s: expected key=value, found %s" % (where, word))
            key, value = word.split("=", 1)
            options[key] = value
        return options

    def current_pages(self, state, where):
        if not state.get("pages"):
            raise LayoutError("%s: no on PAGE... before this statement" % where)
        return state["pages"]

    def background(self, words, state, where):
        pages = self.current_pages(state, where)
        args, options = [], {}
        for word in words[1:]:
            if "=" in word and not word.startswith('"'):
                key, value = word.split("=", 1)
                options[key] = value
            else:
                args.append(word)
        for code in pages:
            self.pages[code].art.append((words[0], args, options, where))

    def controller(self, words, state, where):
        pages = self.current_pages(state, where)
        if len(words) < 4:
            raise LayoutError("%s: CLASS NAME X Y [WxH] ..." % where)
        klass, name = words[0], words[1]
        x, y = self.number(words[2], where), self.number(words[3], where)
        rest = words[4:]
        size = None
        if rest and re.match(r"^\d+x\d+$", rest[0]):
            size = tuple(int(v) for v in rest[0].split("x"))
            rest = rest[1:]
        options, params = {}, []
        for word in rest:
            if word.startswith("PARAM_"):
                name_part, _, registers = word.partition(":")
                update = True
                if name_part.endswith("!"):
                    name_part, update = name_part[:-1], False
                params.append(Param(name_part, [r for r in registers.split(",") if r], update))
            elif "=" in word:
                key, value = word.split("=", 1)
                options[key] = value
            else:
                options[word] = ""
        if not params:
            raise LayoutError("%s: controller %s binds no parameter" % (where, name))
        self.controllers.append(Controller(klass, name, x, y, size, options, params, list(pages), where))


def read(paths):
    """The pages, controllers and tab orders of the layout files. Pages are read from every file
    first, so that any file may name a page; then each file runs in turn (macros and variables
    carry over from earlier files, the "on" pages do not)."""
    reader = _Reader()
    files = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            files.append([("%s:%d" % (path, n), line.rstrip("\n")) for n, line in enumerate(f, 1)])
    for lines in files:
        for where, line in lines:
            text = strip_comment(line)
            if text.startswith("page "):
                reader.statement(text, {}, {}, where)
    for lines in files:
        reader.run([(w, l) for w, l in lines if not strip_comment(l).startswith("page ")], reader.variables, {})
    return reader
