"""Building blocks of the effect catalogue generator: widgets, algorithms, categories.

Kept apart from the data (generate_catalogue.py) so the data reads like a table.
"""

from xml.sax.saxutils import quoteattr

# Category names and numbers in MODULE_TYPE order; "index" is MODULE_TYPE + 1.
CATEGORIES = ["DYN", "FREQ", "WAH", "DRV", "AMP", "PRE AMP", "CAB", "IR",
              "EQ", "MOD", "DLY", "RVB", "FX SND", "FX RTN", "FX LOOP", "VOL"]

# The device keeps 25 parameters per module slot.
PARAM_COUNT = 25

USER_IR_BASE = 0x0A100000
USER_IR_COUNT = 50
FACTORY_IR_COUNT = 30


def num(value):
    """Shortest plain text of a number: 3 -> "3", 0.5 -> "0.5", -12.0 -> "-12"."""
    if isinstance(value, int):
        return str(value)
    if float(value).is_integer():
        return str(int(value))
    return repr(round(float(value), 6))


class Widget:
    def __init__(self, tag, name, attrs, pid=None, options=None):
        self.tag = tag
        self.name = name
        self.attrs = attrs  # ordered list of (attribute, value), ID excluded
        self.pid = pid
        self.options = options or []

    def xml(self, indent):
        parts = [("Name", self.name), ("ID", num(self.pid))] + self.attrs
        text = " ".join("%s=%s" % (k, quoteattr(v)) for k, v in parts)
        if not self.options:
            return "%s<%s %s/>" % (indent, self.tag, text)
        lines = ["%s<%s %s>" % (indent, self.tag, text)]
        for label, image in self.options:
            lines.append("%s  <Item Name=%s Image=%s/>" % (indent, quoteattr(label), quoteattr(image)))
        lines.append("%s</%s>" % (indent, self.tag))
        return "\n".join(lines)


def knob(name, code, lo, hi, default, step=1, pid=None, device=None, type_=0):
    """A rotary knob. device=(min, max) when the unit's range differs from the shown one."""
    dmin, dmax = device if device else (lo, hi)
    attrs = ([("Codeing", code)] if code else []) + [("DefaultValue", num(default)),
             ("DisplayMin", num(lo)), ("DisplayMax", num(hi)),
             ("Min", num(dmin)), ("Max", num(dmax)), ("Step", num(step)),
             ("Image", "Knob/knob.png"), ("Frames", "101"), ("Type", num(type_))]
    return Widget("Knob", name, attrs, pid)


def switch(name, default=0, pid=None, subtype="Param"):
    attrs = [("Codeing", "ValToStr_000"), ("DefaultValue", num(default)), ("SubType", subtype),
             ("OnValue", "1"), ("OffValue", "0")]
    return Widget("Switch", name, attrs, pid)


def slider(name, lo, hi, default, step=1, pid=None):
    attrs = [("DefaultValue", num(default)), ("DisplayMin", num(lo)), ("DisplayMax", num(hi)),
             ("Min", num(lo)), ("Max", num(hi)), ("Step", num(step))]
    return Widget("Slider", name, attrs, pid)


def combox(name, code, labels, default=0, pid=None, image_prefix="Switch/lamp_"):
    """A lamp option list; the options' labels are those of the value code's list."""
    attrs = [("Codeing", code), ("DefaultValue", num(default))]
    options = [(label, "%s%d.png" % (image_prefix, i)) for i, label in enumerate(labels)]
    return Widget("Combox", name, attrs, pid, options)


def combobox(name, code, count, default=0, pid=None):
    """A picture option box: one option per label of the code's list (pictures under "MIC/")."""
    attrs = [("Codeing", code), ("DefaultValue", num(default)),
             ("DisplayMin", "0"), ("DisplayMax", num(count - 1)),
             ("Min", "0"), ("Max", num(count - 1)), ("Step", "1")]
    return Widget("Combobox", name, attrs, pid)


def text_editor(name, lo, hi, default, centre, size, pid=None):
    attrs = [("DefaultValue", num(default)), ("DisplayMin", num(lo)), ("DisplayMax", num(hi)),
             ("Min", num(lo)), ("Max", num(hi)),
             ("CenterX", num(centre[0])), ("CenterY", num(centre[1])),
             ("SizeW", num(size[0])), ("SizeH", num(size[1]))]
    return Widget("TextEditor", name, attrs, pid)


class Algorithm:
    def __init__(self, name, classify, widgets, description, init_state=None):
        self.name = name
        self.classify = classify
        self.widgets = widgets
        self.description = description
        self.init_state = init_state
        self.code = None
        self.category = None
        # Widgets without an explicit id take the lowest free ids in panel order.
        used = [w.pid for w in widgets if w.pid is not None]
        if len(used) != len(set(used)):
            raise ValueError("%s: duplicate parameter id" % name)
        free = (i for i in range(PARAM_COUNT) if i not in used)
        for w in widgets:
            if w.pid is None:
                w.pid = next(free)
            if not 0 <= w.pid < PARAM_COUNT:
                raise ValueError("%s: parameter id %d out of range" % (name, w.pid))

    def xml(self, indent):
        attrs = [("Module", self.category), ("Name", self.name), ("classify", self.classify),
                 ("Code", str(self.code))]
        if self.init_state:
            attrs.append(("InitState", self.init_state))
        head = " ".join("%s=%s" % (k, quoteattr(v)) for k, v in attrs)
        lines = ["%s<Algorithm %s>" % (indent, head)]
        lines += [w.xml(indent + "  ") for w in self.widgets]
        lines.append("%s</Algorithm>" % indent)
        return "\n".join(lines)


def assign_codes(category, algorithms):
    """Codes: category number x 0x10000 + position (from 1); user IRs have their fixed codes."""
    index = CATEGORIES.index(category) + 1
    for position, algo in enumerate(algorithms):
        algo.category = category
        if algo.code is None:
            algo.code = index * 0x10000 + position + 1


def _document(root_tag, category_lines):
    """A data file: the generator note, the root element and "Modules" around the category lines."""
    return "\n".join(['<?xml version="1.0" encoding="UTF-8"?>',
                      "<!-- Generated by resources/tools/generate_catalogue.py; edit the generator, "
                      "not this file. -->",
                      '<%s version="1">' % root_tag, "  <Modules>"]
                     + category_lines + ["  </Modules>", "</%s>" % root_tag, ""])


def catalogue_xml(catalogue):
    lines = []
    for index, category in enumerate(CATEGORIES, 1):
        lines.append('    <Category Name=%s catelogImage=%s index="%d">'
                     % (quoteattr(category), quoteattr("effects list_icon_%s.png" % category), index))
        lines += [a.xml("      ") for a in catalogue[category]]
        lines.append("    </Category>")
    return _document("LumoraDeckCatalogue", lines)


def description_xml(catalogue):
    lines = []
    for index, category in enumerate(CATEGORIES, 1):
        lines.append('    <Category Name=%s index="%d">' % (quoteattr(category), index))
        for position, algo in enumerate(catalogue[category]):
            lines.append('      <Item Name=%s Code="%d" ID="%d" description=%s/>'
                         % (quoteattr(algo.name), algo.code, position, quoteattr(algo.description)))
        lines.append("    </Category>")
    return _document("LumoraDeckDescriptions", lines)
