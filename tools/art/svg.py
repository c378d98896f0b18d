"""Tiny SVG writer: plain shapes and paths, presentation attributes only.

The engine's rasteriser gets simple files: no text, no filters, no gradients,
no <use>; every file has integer width/height and a matching viewBox.
"""
import math
import os

from .geom import catmull_rom_segments
from .palette import OUTLINE

OW = 4          # standard outline width, in native pixels
DW = 3          # detail line width


def num(v):
    r = round(float(v), 1)
    if r == int(r):
        return str(int(r))
    return "%.1f" % r


_NAMES = {"sw": "stroke-width", "op": "fill-opacity", "sop": "stroke-opacity",
          "lj": "stroke-linejoin", "lc": "stroke-linecap", "rule": "fill-rule",
          "opacity": "opacity", "transform": "transform"}


def _attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        name = _NAMES.get(k, k.replace("_", "-"))
        if isinstance(v, (int, float)):
            v = num(v)
        out.append('%s="%s"' % (name, v))
    return " ".join(out)


def style(fill="none", stroke=OUTLINE, sw=OW, **kw):
    d = {"fill": fill, "stroke": stroke if stroke else None,
         "sw": sw if stroke else None}
    if stroke:
        d.setdefault("lj", "round")
    d.update(kw)
    return d


def _tag(tag, geo, st):
    a = dict(geo)
    a.update(st)
    return "<%s %s/>" % (tag, _attrs(a))


def circle(cx, cy, r, **st):
    return _tag("circle", {"cx": cx, "cy": cy, "r": r}, st)


def ellipse(cx, cy, rx, ry, rot=0, **st):
    geo = {"cx": cx, "cy": cy, "rx": rx, "ry": ry}
    if rot:
        geo["transform"] = "rotate(%s %s %s)" % (num(rot), num(cx), num(cy))
    return _tag("ellipse", geo, st)


def rect(x, y, w, h, rx=0, **st):
    geo = {"x": x, "y": y, "width": w, "height": h}
    if rx:
        geo["rx"] = rx
    return _tag("rect", geo, st)


def pts_str(pts):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in pts)


def polygon(pts, **st):
    return _tag("polygon", {"points": pts_str(pts)}, st)


def polyline(pts, **st):
    st.setdefault("fill", "none")
    return _tag("polyline", {"points": pts_str(pts)}, st)


def line(x1, y1, x2, y2, **st):
    st.setdefault("lc", "round")
    return _tag("line", {"x1": x1, "y1": y1, "x2": x2, "y2": y2}, st)


def path(d, **st):
    return _tag("path", {"d": d}, st)


def group(items, **a):
    return "<g %s>%s</g>" % (_attrs(a), "".join(items)) if a else "<g>%s</g>" % "".join(items)


def smooth_d(pts, closed=True, tension=1.0):
    """Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(pts)
    if n < 3:
        return "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in pts)
    d = ["M%s %s" % (num(pts[0][0]), num(pts[0][1]))]
    for p0, p1, p2, p3 in catmull_rom_segments(pts, closed):
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        d.append("C%s %s %s %s %s %s" % tuple(num(v) for v in (*c1, *c2, *p2)))
    if closed:
        d.append("Z")
    return " ".join(d)


def smooth(pts, closed=True, **st):
    return path(smooth_d(pts, closed), **st)


def cmds_d(cmds):
    """Path data from a list like [("M",x,y),("Q",cx,cy,x,y),("C",...),("L",x,y),("Z",)]."""
    out = []
    for c in cmds:
        out.append(c[0] + " ".join(num(v) for v in c[1:]))
    return " ".join(out)


def rot(pt, ang, about=(0, 0)):
    a = math.radians(ang)
    x, y = pt[0] - about[0], pt[1] - about[1]
    return (about[0] + x * math.cos(a) - y * math.sin(a),
            about[1] + x * math.sin(a) + y * math.cos(a))


class Pen:
    """Draws in local coordinates: point p maps to (ox + x*s, oy + y*s).

    Stroke widths are never scaled, so outlines keep the same width whatever
    the size of the thing drawn.
    """

    def __init__(self, ox=0.0, oy=0.0, s=1.0, flip=False):
        self.ox, self.oy, self.s, self.flip = ox, oy, s, flip

    def sub(self, x, y, s=1.0):
        px, py = self.p(x, y)
        return Pen(px, py, self.s * s, self.flip)

    def p(self, x, y):
        if self.flip:
            x = -x
        return (self.ox + x * self.s, self.oy + y * self.s)

    def ps(self, pts):
        return [self.p(x, y) for x, y in pts]

    def l(self, v):
        return v * self.s

    def circle(self, x, y, r, **st):
        cx, cy = self.p(x, y)
        return circle(cx, cy, r * self.s, **st)

    def ellipse(self, x, y, rx, ry, rot_deg=0, **st):
        cx, cy = self.p(x, y)
        return ellipse(cx, cy, rx * self.s, ry * self.s, -rot_deg if self.flip else rot_deg, **st)

    def rect(self, x, y, w, h, rx=0, **st):
        if self.flip:
            x = -(x + w)
            x0, y0 = self.ox + x * self.s, self.oy + y * self.s
        else:
            x0, y0 = self.p(x, y)
        return rect(x0, y0, w * self.s, h * self.s, rx * self.s, **st)

    def polygon(self, pts, **st):
        return polygon(self.ps(pts), **st)

    def polyline(self, pts, **st):
        return polyline(self.ps(pts), **st)

    def line(self, x1, y1, x2, y2, **st):
        a, b = self.p(x1, y1), self.p(x2, y2)
        return line(a[0], a[1], b[0], b[1], **st)

    def smooth(self, pts, closed=True, **st):
        return smooth(self.ps(pts), closed, **st)

    def path(self, cmds, **st):
        out = []
        for c in cmds:
            vals = list(c[1:])
            mapped = []
            for i in range(0, len(vals), 2):
                mapped.extend(self.p(vals[i], vals[i + 1]))
            out.append((c[0],) + tuple(mapped))
        return path(cmds_d(out), **st)

    def limb(self, pts, width, colour, outline=OUTLINE, ow=OW):
        """A rounded tube along pts: a dark stroke under a colour stroke."""
        w = width * self.s
        return (polyline(self.ps(pts), stroke=outline, sw=w + 2 * ow, lc="round", lj="round") +
                polyline(self.ps(pts), stroke=colour, sw=w, lc="round", lj="round"))

    def limb_fill(self, pts, width, colour):
        return polyline(self.ps(pts), stroke=colour, sw=width * self.s, lc="round", lj="round")

    def limb_outline(self, pts, width, outline=OUTLINE, ow=OW):
        return polyline(self.ps(pts), stroke=outline, sw=width * self.s + 2 * ow, lc="round", lj="round")


def document(w, h, items):
    assert isinstance(w, int) and isinstance(h, int)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            % (w, h, w, h) + "\n".join(items) + "\n</svg>\n")


class Writer:
    """Writes files under the data root and keeps a count per folder."""

    def __init__(self, root):
        self.root = root
        self.counts = {}
        self.bytes = 0

    def text(self, rel, content):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        data = content.encode("utf-8")
        old = None
        if os.path.exists(full):
            with open(full, "rb") as f:
                old = f.read()
        if old != data:
            with open(full, "wb") as f:
                f.write(data)
        folder = os.path.dirname(rel)
        self.counts[folder] = self.counts.get(folder, 0) + 1
        self.bytes += len(data)

    def svg(self, rel, w, h, items):
        self.text(rel, document(w, h, items))
