"""The GUI description ("XGUI" 1000) in the form the framework library reads: view rectangles,
backgrounds, tab orders and the controllers with their class data, images, parameters and text
windows."""

import xml.etree.ElementTree as ET

FONT = "Tahoma"


def _rect(r):
    return "%d %d %d %d" % tuple(int(v) for v in r)


def _sub(parent, tag, text=None, **attributes):
    element = ET.SubElement(parent, tag, attributes)
    if text is not None:
        element.text = str(text)
    return element


class Placed:
    """One cCONTROLLER as it is written: where it stands, its images by id and its parameters."""

    def __init__(self, source, codes, rect):
        self.source = source           # the layout's Controller
        self.name = source.name
        self.klass = source.klass
        self.codes = codes             # the sub-components that show it
        self.rect = rect               # (x, y, w, h) in the page's coordinates
        self.class_images = []         # ids of the Class's Bitmap children, in order
        self.sequence = None           # (id, steps) of a BitmapSequence
        self.class_rects = {}          # ThumbMovementArea, BackGroundPictRect, PlotRect
        self.class_data = []           # other (tag, text) children of Class
        self.menu = []                 # Popup items
        self.bitmap_list = []          # (use, id)
        self.params = []               # (name, registers, update, text window or None)
        self.flags = []
        self.direction = None
        self.dependents = []


class TextWindow:
    def __init__(self, rect, size, color, justification="Center", bold=False, erase=None):
        self.rect, self.size, self.color = rect, size, color
        self.justification, self.bold, self.erase = justification, bold, erase


def _controller(parent, p):
    element = _sub(parent, "cCONTROLLER", Name=p.name, SubComp=";".join(p.codes))
    klass = _sub(element, "Class", Type=p.klass)
    for image in p.class_images:
        _sub(klass, "Bitmap", image)
    if p.sequence:
        _sub(klass, "BitmapSequence", p.sequence[0])
        _sub(klass, "Steps", p.sequence[1])
    for tag, r in p.class_rects.items():
        _sub(klass, tag, _rect(r))
    for tag, text in p.class_data:
        _sub(klass, tag, text)
    if p.menu:
        items = _sub(klass, "MenuItemList")
        for item in p.menu:
            _sub(items, "MenuItem", item)
    _sub(element, "MaxSelection", 0)
    if p.direction:
        _sub(element, "Direction", p.direction)
    _sub(element, "ControlRect", _rect(p.rect))
    if p.flags:
        flags = _sub(element, "Flags")
        for flag in p.flags:
            _sub(flags, flag)
    if p.dependents:
        dependents = _sub(element, "DependentsList")
        for name in p.dependents:
            _sub(dependents, "Control", name)
    if p.bitmap_list:
        images = _sub(element, "BitmapList")
        for use, image in p.bitmap_list:
            _sub(images, "Bitmap", image, Use=use)
    params = _sub(element, "ParameterList")
    for name, registers, update, window in p.params:
        param = _sub(params, "Param", Name=name)
        if not update:
            _sub(param, "UpdateGraphics", "no")
        for register in registers:
            _sub(param, "RegisterType", register)
        if window is not None:
            text = _sub(param, "TextWin")
            _sub(text, "PositionRect", _rect(window.rect))
            font = _sub(text, "Font")
            _sub(font, "FontName", FONT)
            _sub(font, "Size", window.size)
            _sub(font, "ForeColor", "#%02X%02X%02X" % tuple(window.color[:3]))
            _sub(font, "Justification", window.justification)
            if window.bold:
                _sub(font, "Bold")
            if window.erase is not None:
                _sub(text, "EraseBitmap", window.erase)


def write(path, views, backgrounds, tabs, placed):
    """views: (codes, rect) in order; backgrounds: (code, id); tabs: the two name lists."""
    root = ET.Element("GUITree", version="3")
    flags = _sub(root, "Flag_List")
    _sub(flags, "NoSelectRect")
    _sub(flags, "SceneGraph")
    view_list = _sub(root, "ViewRect_List")
    for codes, rect in views:
        view = _sub(view_list, "ViewRect", SubComp=";".join(codes))
        _sub(view, "Rect", _rect(rect))
    pictures = _sub(root, "Pict_List", version="3")
    for code, image in backgrounds:
        _sub(pictures, "Bitmap", image, Type="Base", SubComp=code)
    order = _sub(root, "TabOrder_List")
    for tag, names in (("TabHORIZ", tabs["horizontal"]), ("TabVERT", tabs["vertical"])):
        element = _sub(order, tag)
        for name in names:
            _sub(element, "Control", name)
    controls = _sub(root, "Control_List", version="3")
    for p in placed:
        _controller(controls, p)
    ET.indent(root, space=" ")
    with open(path, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(ET.tostring(root, encoding="utf-8"))
        f.write(b"\n")
