"""Turns design shape lists into SVG elements: inked, stencilled or painted."""
from . import palette as P
from .svg import circle, ellipse, polygon, polyline, line


def shape_items(shapes, s=1.0, ox=0.0, oy=0.0, stroke=P.INK, sw=5.0, mode="ink", colours=None):
    """mode: "ink" (lines plus solid ink accents), "stencil" (thin lines only),
    "paint" (regions filled with the design's colours, for posters and icons)."""
    out = []

    def X(x):
        return ox + x * s

    def Y(y):
        return oy + y * s

    for sh in shapes:
        fill = "none"
        if mode == "ink" and sh.get("ink"):
            fill = stroke
        elif mode == "paint":
            if sh.get("ink"):
                fill = P.INK
            elif "c" in sh and colours:
                fill = colours[sh["c"] % len(colours)]
        st = {"fill": fill, "stroke": stroke, "sw": sw, "lj": "round", "lc": "round"}
        t = sh["type"]
        if t == "circle":
            out.append(circle(X(sh["cx"]), Y(sh["cy"]), sh["r"] * s, **st))
        elif t == "ellipse":
            out.append(ellipse(X(sh["cx"]), Y(sh["cy"]), sh["rx"] * s, sh["ry"] * s, sh.get("rotation", 0), **st))
        elif t == "polygon":
            out.append(polygon([(X(x), Y(y)) for x, y in sh["points"]], **st))
        elif t == "polyline":
            st["fill"] = "none"
            out.append(polyline([(X(x), Y(y)) for x, y in sh["points"]], **st))
        elif t == "line":
            out.append(line(X(sh["x1"]), Y(sh["y1"]), X(sh["x2"]), Y(sh["y2"]), **st))
    return out
