"""The machine shop: the three machines on sale, the shop's backdrop and the
small pictures of its controls (property icons, lock, cash, upgrade, video)."""
import math

from . import palette as P
from . import geom as G
from .svg import OW, DW, style, rect, circle, ellipse, polygon, line, path, group, smooth

S = style

MACHINE_W, MACHINE_H = 640, 420
NAMES = ["coil", "rotary", "pen"]


def _shadow(cx, cy, rx):
    return ellipse(cx, cy, rx, 22, fill=P.shade(P.DARK_BROWN, 0.3), op=0.35)


def _cord(pts):
    d = "M%s %s" % pts[0] + "".join(" Q%s %s %s %s" % (pts[i] + pts[i + 1]) for i in range(1, len(pts) - 1, 2))
    return [path(d, fill="none", stroke=P.OUTLINE, sw=14, lc="round"),
            path(d, fill="none", stroke=P.CHARCOAL, sw=7, lc="round")]


def _needle_tube(x_tip, y_tip, x_grip, y_grip, grip_colour):
    """A needle, the tube and a knurled grip along one line from the tip."""
    ang = math.atan2(y_grip - y_tip, x_grip - x_tip)
    d = (math.cos(ang), math.sin(ang))
    n = (-d[1], d[0])

    def A(t, w=0.0):
        return (x_tip + d[0] * t + n[0] * w, y_tip + d[1] * t + n[1] * w)

    def seg(t0, t1, w0, w1):
        return [A(t0, -w0), A(t1, -w1), A(t1, w1), A(t0, w0)]
    out = [line(*A(0), *A(40), stroke=P.OUTLINE, sw=7), line(*A(0), *A(40), stroke=P.STEEL, sw=3),
           polygon(seg(36, 80, 7, 14), **S(P.tint(P.LIGHT_TEAL, 0.3), op=0.9)),
           polygon(seg(80, 214, 18, 18), **S(grip_colour))]
    for t in range(92, 210, 12):
        out.append(line(*A(t, -18), *A(t, 18), stroke=P.shade(grip_colour, 0.45), sw=DW))
    out.append(polygon(seg(214, 232, 22, 22), **S(P.STEEL, sw=DW)))
    return out, A


def coil_machine():
    """The classic: a steel frame with two wound coils, the armature bar and a
    contact screw, on a black grip."""
    out = [_shadow(330, 380, 250)]
    out += _cord([(520, 250), (600, 300), (560, 360), (520, 400), (600, 410)])
    tube, A = _needle_tube(120, 330, 330, 150, P.CHARCOAL)
    out += tube
    # the frame: an L of steel from the grip up and over the coils
    out.append(polygon([(300, 120), (540, 120), (560, 150), (560, 250), (520, 250), (520, 170), (330, 170), (300, 200)],
                       **S(P.DARK_STEEL)))
    out.append(polygon([(310, 128), (536, 128), (548, 146), (336, 146)], fill=P.WHITE, op=0.3))
    # two coils, red wire wound on brass ends
    for x in (360, 440):
        out.append(rect(x, 170, 64, 130, 10, **S(P.RED)))
        for y in range(186, 296, 16):
            out.append(line(x + 4, y, x + 60, y, stroke=P.shade(P.RED, 0.35), sw=DW))
        out.append(rect(x - 6, 290, 76, 20, 6, **S(P.MUSTARD)))
        out.append(rect(x - 6, 160, 76, 18, 6, **S(P.MUSTARD)))
        out.append(rect(x + 10, 176, 10, 110, 5, fill=P.WHITE, op=0.28))
    # armature bar with its spring, and the contact screw on top
    out.append(rect(340, 312, 200, 20, 6, **S(P.STEEL)))
    out.append(polyline_zig(540, 322, 560, 250))
    out.append(rect(536, 92, 16, 40, 4, **S(P.MUSTARD, sw=DW)))
    out.append(circle(544, 88, 14, **S(P.GOLD)))
    # the tube vice joins the grip to the frame
    out.append(rect(286, 150, 44, 60, 8, **S(P.STEEL)))
    out.append(circle(308, 180, 9, **S(P.DARK_STEEL, sw=DW)))
    return out


def polyline_zig(x0, y0, x1, y1, n=6, w=10):
    pts = []
    for k in range(n + 1):
        t = k / n
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        pts.append((x + (w if k % 2 else -w) * (0 if k in (0, n) else 1), y))
    return '<polyline points="%s" fill="none" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>' % (
        " ".join("%g,%g" % p for p in pts), P.OUTLINE, DW)


def rotary_machine():
    """A rotary: a rounded motor body in teal with a brass cap and a steel
    stroke wheel, on a red grip."""
    out = [_shadow(330, 380, 240)]
    out += _cord([(560, 170), (620, 230), (580, 300), (540, 380), (620, 400)])
    tube, A = _needle_tube(110, 330, 330, 170, P.RED)
    out += tube
    body = group([rect(-60, -130, 240, 170, 60, **S(P.TEAL)),
                  rect(-40, -112, 200, 34, 17, fill=P.WHITE, op=0.28),
                  rect(-30, -60, 180, 12, 6, fill=P.shade(P.TEAL, 0.3)),
                  rect(-30, -30, 180, 12, 6, fill=P.shade(P.TEAL, 0.3)),
                  rect(170, -110, 40, 130, 16, **S(P.MUSTARD)),
                  rect(178, -96, 10, 100, 5, fill=P.WHITE, op=0.3)],
                 transform="translate(350 250) rotate(-8)")
    out.append(body)
    # stroke wheel with its eccentric pin
    out.append(circle(330, 196, 40, **S(P.STEEL)))
    out.append(circle(330, 196, 24, **S(P.DARK_STEEL, sw=DW)))
    out.append(circle(342, 186, 8, **S(P.GOLD, sw=DW)))
    # brand plate: a small heart
    out.append(polygon(G.heart(450, 200, 44, 40, n=24), **S(P.LIGHT_CREAM, sw=DW)))
    out.append(polygon(G.heart(450, 202, 26, 24, n=24), fill=P.RED))
    return out


def pen_machine():
    """The top of the range: a slim pen machine in plum with gold rings, a
    cartridge at the front and a wireless battery at the back."""
    out = [_shadow(330, 380, 270)]
    ang = math.radians(-24)
    d = (math.cos(ang), math.sin(ang))
    n = (-d[1], d[0])
    tip = (90, 330)

    def A(t, w=0.0):
        return (tip[0] + d[0] * t + n[0] * w, tip[1] + d[1] * t + n[1] * w)

    def seg(t0, t1, w0, w1):
        return [A(t0, -w0), A(t1, -w1), A(t1, w1), A(t0, w0)]
    out.append(line(*A(0), *A(40), stroke=P.OUTLINE, sw=7))
    out.append(line(*A(0), *A(40), stroke=P.STEEL, sw=3))
    out.append(polygon(seg(36, 110, 10, 22), **S(P.tint(P.LIGHT_TEAL, 0.35), op=0.9)))
    out.append(polygon(seg(110, 128, 26, 26), **S(P.GOLD, sw=DW)))
    out.append(polygon(seg(128, 300, 30, 34), **S(P.PLUM)))
    for t in range(146, 290, 14):
        out.append(line(*A(t, -30), *A(t, -12), stroke=P.shade(P.PLUM, 0.4), sw=DW))
    out.append(polygon(seg(300, 318, 36, 36), **S(P.GOLD, sw=DW)))
    out.append(polygon(seg(318, 440, 36, 36), **S(P.CHARCOAL)))
    out.append(polygon(seg(440, 470, 30, 24), **S(P.DARK_STEEL)))
    out.append(polygon(seg(140, 290, 8, 8), fill=P.WHITE, op=0.3))
    # battery level: three green bars, and a gold power button
    for k in range(3):
        out.append(polygon(seg(340 + 28 * k, 360 + 28 * k, 10, 10), **S(P.METER_GREEN, sw=2)))
    out.append(circle(*A(210, 22), 10, **S(P.GOLD, sw=DW)))
    return out


MACHINES = {"coil": coil_machine, "rotary": rotary_machine, "pen": pen_machine}


def backdrop():
    """The back room where the machines are sold: pegboard wall, a glass
    display counter, a lamp."""
    out = [rect(0, 0, 1920, 1080, fill=P.DEEP_RED)]
    for x in range(-40, 1960, 120):
        out.append(rect(x, 0, 60, 800, fill=P.shade(P.DEEP_RED, 0.12)))
    out.append(rect(80, 110, 1760, 560, 24, **S(P.WARM_BROWN)))
    for x in range(140, 1820, 60):
        for y in range(160, 640, 60):
            out.append(circle(x, y, 7, fill=P.shade(P.WARM_BROWN, 0.45)))
    out.append(rect(0, 800, 1920, 280, fill=P.BROWN))
    out.append(rect(-10, 790, 1940, 24, **S(P.TAN)))
    out.append(rect(60, 860, 1800, 200, 18, **S(P.shade(P.BROWN, 0.25))))
    out.append(rect(80, 874, 1760, 70, 12, fill=P.tint(P.LIGHT_TEAL, 0.4), op=0.35))
    return out


# ---------------------------------------------------------------- small pictures (96 x 96 unless said)
def _drop(cx, cy, r, colour):
    pts = [(cx, cy - r * 1.6)] + [(cx + r * math.cos(a), cy + r * math.sin(a))
                                   for a in [math.radians(d) for d in range(-30, 211, 20)]]
    return smooth(pts, **S(colour))


def property_icon(name):
    c = P.LIGHT_CREAM
    if name == "ink":  # Ammo: ink in the cup
        return [_drop(48, 56, 26, P.INK), ellipse(40, 52, 7, 10, 20, fill=P.WHITE, op=0.4)]
    if name == "tank":  # MaxAmmo: the ink bottle
        return [rect(24, 30, 48, 56, 10, **S(P.NAVY)), rect(36, 12, 24, 20, 4, **S(P.CHARCOAL)),
                rect(32, 46, 32, 26, 4, **S(c, sw=DW)), _drop(48, 62, 7, P.INK)]
    if name == "power":  # Damage: how hard the line goes in
        return [polygon([(56, 8), (22, 54), (46, 54), (36, 90), (76, 38), (52, 38), (62, 8)], **S(P.GOLD))]
    if name == "reach":  # Range: the length of the cord
        return [path("M14 70 Q14 30 40 30 Q64 30 64 54 Q64 78 84 78", fill="none", stroke=P.OUTLINE, sw=16, lc="round"),
                path("M14 70 Q14 30 40 30 Q64 30 64 54 Q64 78 84 78", fill="none", stroke=P.TEAL, sw=8, lc="round"),
                rect(76, 64, 16, 28, 4, **S(P.STEEL, sw=DW))]
    if name == "speed":  # Force: strokes per second
        return [circle(52, 50, 32, **S(c)), line(52, 50, 70, 32, stroke=P.OUTLINE, sw=6, lc="round"),
                circle(52, 50, 6, fill=P.OUTLINE)] + [line(8, y, 22, y, stroke=P.OUTLINE, sw=5, lc="round") for y in (34, 50, 66)]
    if name == "needles":  # BulletsPerClip: needles in one cartridge
        out = [rect(20, 56, 56, 30, 8, **S(P.tint(P.LIGHT_TEAL, 0.3)))]
        for x in (32, 42, 52, 62):
            out += [line(x + 2, 12, x + 2, 58, stroke=P.OUTLINE, sw=6), line(x + 2, 12, x + 2, 58, stroke=P.STEEL, sw=2)]
        return out
    if name == "refill":  # BulletsToReload: ink taken in one refill
        return [path("M74 48 A26 26 0 1 1 60 24", fill="none", stroke=P.OUTLINE, sw=14, lc="round"),
                path("M74 48 A26 26 0 1 1 60 24", fill="none", stroke=P.LEAF, sw=7, lc="round"),
                polygon([(52, 8), (76, 22), (54, 36)], **S(P.LEAF, sw=3)), _drop(48, 56, 10, P.INK)]
    raise KeyError(name)


PROPERTY_ICONS = ["ink", "tank", "power", "reach", "speed", "needles", "refill"]


def lock():
    """120 x 140: the padlock over a machine that cannot be had yet."""
    return [path("M30 64 V42 A30 30 0 0 1 90 42 V64", fill="none", stroke=P.OUTLINE, sw=22, lc="round"),
            path("M30 64 V42 A30 30 0 0 1 90 42 V64", fill="none", stroke=P.STEEL, sw=12, lc="round"),
            rect(12, 60, 96, 72, 14, **S(P.GOLD)),
            rect(22, 68, 76, 12, 6, fill=P.WHITE, op=0.35),
            circle(60, 94, 10, fill=P.OUTLINE), rect(56, 96, 8, 22, 3, fill=P.OUTLINE)]


def cash():
    """A folded banknote."""
    return [rect(6, 22, 84, 54, 8, **S(P.SAGE)), rect(16, 30, 64, 38, 6, fill="none", stroke=P.shade(P.LEAF, 0.3), sw=DW),
            circle(48, 49, 13, **S(P.tint(P.SAGE, 0.5), sw=DW)),
            path("M44 42 Q52 42 52 46 Q52 49 48 49 Q44 49 44 52 Q44 56 52 56", fill="none", stroke=P.shade(P.LEAF, 0.4), sw=3)]


def plus():
    """The upgrade button: a teal disc with a cream plus."""
    return [circle(48, 52, 40, **S(P.shade(P.TEAL, 0.35))), circle(48, 46, 40, **S(P.TEAL)),
            rect(40, 22, 16, 48, 5, **S(P.LIGHT_CREAM, sw=3)), rect(24, 38, 48, 16, 5, **S(P.LIGHT_CREAM, sw=3)),
            rect(42, 40, 12, 12, 0, fill=P.LIGHT_CREAM)]


def arrow(left):
    """120 x 160: browse arrow."""
    pts = [(92, 16), (26, 80), (92, 144), (92, 110), (62, 80), (92, 50)]
    if not left:
        pts = [(120 - x, y) for x, y in pts]
    return [polygon(pts, **S(P.GOLD, sw=OW + 1))]


def video():
    """A screen with a play sign: watch a video."""
    return [rect(8, 18, 80, 60, 10, **S(P.CHARCOAL)), rect(16, 26, 64, 44, 6, fill=P.DARK_TEAL),
            polygon([(40, 34), (62, 48), (40, 62)], **S(P.LIGHT_CREAM, sw=3)), rect(34, 80, 28, 8, 3, **S(P.DARK_STEEL, sw=2))]


def owned_badge():
    """300 x 90: a ribbon with a check mark, laid over the price of an owned machine."""
    return [polygon([(0, 16), (300, 16), (280, 45), (300, 74), (0, 74), (20, 45)], **S(P.LEAF)),
            path("M40 44 L54 58 L78 30", fill="none", stroke=P.LIGHT_CREAM, sw=9, lc="round", lj="round")]


def price_tag():
    """360 x 110: the tag that shows a machine's price."""
    return [polygon([(40, 8), (352, 8), (352, 102), (40, 102), (6, 55)], **S(P.LIGHT_CREAM)),
            circle(34, 55, 9, **S(P.DARK_BROWN, sw=DW)),
            rect(60, 18, 282, 74, 10, fill="none", stroke=P.PAPER, sw=3)]
