"""The studio room: background, animated door, dim overlay, chair, staff sprites.

Room layout in the 1920 x 1080 background (pixels; 100 px = 1 world unit):
  back wall meets the floor at y = 800
  door opening x 90..390, y 280..800 (the 300 x 520 door sprite sits there)
  reception counter x 470..930, top at y 560
  tattoo chair: chair.svg drawn at (1300, 330); a seated customer sprite
  (320 x 480) goes at (1360, 330), hips on the seat at (1560, 660)
"""
import math

from . import palette as P
from . import people, designs, inkwork, geom as G
from .svg import OW, DW, Pen, style, rect, circle, ellipse, polygon, polyline, line, path, group

S = style
FLOOR_Y = 800
DOOR = (90, 280, 300, 520)
CHAIR_AT = (1300, 330)
SEAT_AT = (1360, 330)


# ---------------------------------------------------------------- background
def _floor():
    out = [rect(0, FLOOR_Y, 1920, 280, fill=P.mix(P.CREAM, P.TAN, 0.35))]
    vp = (960, 180)
    rows = [FLOOR_Y, 826, 860, 904, 962, 1036, 1130]

    def xat(xb, y):
        # column line through (xb, 1080) heading to the vanishing point
        return vp[0] + (xb - vp[0]) * (y - vp[1]) / (1080 - vp[1])
    cols = [960 + 170 * k for k in range(-14, 15)]
    dark = P.mix(P.BROWN, P.DEEP_RED, 0.25)
    for r in range(len(rows) - 1):
        y0, y1 = rows[r], rows[r + 1]
        for c in range(len(cols) - 1):
            if (r + c) % 2:
                continue
            a, b = cols[c], cols[c + 1]
            out.append(polygon([(xat(a, y0), y0), (xat(b, y0), y0), (xat(b, y1), y1), (xat(a, y1), y1)],
                               fill=dark, op=0.85))
    # soft rug under the chair
    out.append(ellipse(1520, 930, 380, 70, **S(P.DARK_TEAL, op=0.9)))
    out.append(ellipse(1520, 930, 330, 52, **S(stroke=P.LIGHT_TEAL, sw=DW, fill="none")))
    return out


def _wall():
    out = [rect(0, 0, 1920, FLOOR_Y, fill=P.DEEP_RED)]
    for x in range(0, 1920, 80):
        out.append(rect(x + 40, 40, 40, 520, fill=P.shade(P.DEEP_RED, 0.12)))
    # small diamond print on the paper
    for row, y in enumerate(range(90, 540, 90)):
        for x in range(20 + (row % 2) * 40, 1920, 80):
            out.append(polygon([(x, y - 8), (x + 7, y), (x, y + 8), (x - 7, y)], fill=P.ROSE, op=0.35))
    # crown moulding and picture rail
    out.append(rect(-10, -10, 1940, 50, **S(P.BROWN)))
    out.append(rect(-10, 36, 1940, 12, **S(P.WARM_BROWN, sw=DW)))
    # wainscot panels
    out.append(rect(-10, 560, 1940, FLOOR_Y - 560, **S(P.WARM_BROWN)))
    for x in range(20, 1920, 160):
        out.append(rect(x, 596, 124, 170, 6, **S(P.shade(P.WARM_BROWN, 0.12), sw=DW)))
    out.append(rect(-10, 548, 1940, 20, 4, **S(P.TAN)))
    out.append(rect(-10, FLOOR_Y - 22, 1940, 26, **S(P.BROWN)))
    return out


def _door_opening():
    x, y, w, h = DOOR
    return [rect(x - 8, y - 8, w + 16, h + 8, fill=P.shade(P.DEEP_RED, 0.5)),
            rect(x, y, w, h, fill="#1c1211")]


def _poster(x, y, w, h, design, tilt=0.0, frame=P.DARK_BROWN):
    tid, name, shapes, cols = design
    s = (min(w, h) - 40) / 512.0
    inner = inkwork.shape_items(shapes, s, x + (w - 512 * s) / 2, y + (h - 512 * s) / 2, stroke=P.INK,
                                sw=2.5, mode="paint", colours=cols)
    items = [rect(x - 12, y - 12, w + 24, h + 24, 4, **S(frame)),
             rect(x, y, w, h, **S(P.LIGHT_CREAM, sw=DW))] + inner
    cx, cy = x + w / 2, y + h / 2
    return group(items, transform="rotate(%s %s %s)" % (tilt, cx, cy)) if tilt else group(items)


def _neon_heart(cx, cy):
    pts = G.heart(cx, cy, 190, 170)
    out = [polygon(pts, fill="none", stroke=P.PINK, sw=26, sop=0.18, lj="round"),
           polygon(pts, fill="none", stroke=P.PINK, sw=14, sop=0.35, lj="round"),
           polygon(pts, fill="none", stroke="#ffd9e6", sw=6, lj="round")]
    for dx in (-60, 60):
        out.append(line(cx + dx, cy - 150, cx + dx * 0.7, cy - 80, stroke=P.CHARCOAL, sw=2))
    return out


def _pendant(x, length):
    y = 40 + length
    return [line(x, 44, x, y, stroke=P.CHARCOAL, sw=3),
            polygon([(x - 110, y + 150), (x + 110, y + 150), (x + 40, y + 40), (x - 40, y + 40)],
                    fill=P.LIGHT_CREAM, op=0.10),
            path("M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (x - 50, y + 44, x - 48, y, x, y,
                                                            x, y, x + 48, y, x + 50, y + 44),
                 **S(P.TEAL)),
            ellipse(x, y + 46, 22, 8, **S(P.GOLD, sw=DW))]


def _counter():
    x0, x1, top, base = 470, 930, 560, 830
    out = [rect(x0 + 10, top + 20, x1 - x0 - 20, base - top - 20, **S(P.BROWN))]
    for k in range(3):
        px = x0 + 30 + k * 140
        out.append(rect(px, top + 60, 120, base - top - 100, 6, **S(P.shade(P.BROWN, 0.15), sw=DW)))
    # painted heart emblem on the middle panel
    out.append(polygon(G.heart(700, 690, 70, 62), **S(P.RED, sw=DW)))
    out.append(rect(x0 - 20, top, x1 - x0 + 40, 30, 6, **S(P.TAN)))
    # till, appointment book, plant
    out.append(polygon([(520, top), (640, top), (628, top - 70), (532, top - 70)], **S(P.TEAL)))
    out.append(rect(540, top - 96, 80, 30, 4, **S(P.DARK_TEAL, sw=DW)))
    out.append(rect(552, top - 90, 56, 16, 2, fill=P.LIGHT_TEAL))
    for k in range(3):
        out.append(rect(546 + k * 24, top - 54, 18, 12, 2, **S(P.CREAM, sw=2)))
    out.append(polygon([(700, top), (800, top - 6), (806, top - 16), (704, top - 10)], **S(P.LIGHT_CREAM, sw=DW)))
    out.append(line(720, top - 8, 780, top - 12, stroke=P.RED, sw=2))
    out.append(rect(850, top - 50, 44, 50, 6, **S(P.TAN)))
    for ang, ln in ((-60, 80), (-90, 100), (-120, 84), (-75, 60), (-105, 64)):
        tip = G.polar((872, top - 50), ln, ang)
        out.append(polygon(G.petal((872, top - 48), tip, 22, n=6), **S(P.LEAF, sw=DW)))
    return out


def _shelf(x, y):
    out = [rect(x, y, 260, 16, 3, **S(P.TAN))]
    for k, col in enumerate([P.RED, P.TEAL, P.GOLD, P.PLUM, P.LEAF, P.CHARCOAL, P.BRIGHT_RED]):
        bx = x + 14 + k * 34
        h = 44 + (k * 7) % 16
        out.append(rect(bx, y - h, 26, h, 4, **S(col, sw=DW)))
        out.append(rect(bx + 5, y - h - 12, 16, 12, 2, **S(P.CHARCOAL, sw=2)))
    for sx in (30, 230):
        out.append(polygon([(x + sx - 10, y + 16), (x + sx + 10, y + 16), (x + sx, y + 44)], **S(P.BROWN, sw=DW)))
    return out


def _lamp_stand():
    out = [ellipse(1800, 896, 64, 14, **S(P.CHARCOAL)),
           line(1800, 890, 1800, 300, stroke=P.OUTLINE, sw=16),
           line(1800, 890, 1800, 300, stroke=P.DARK_STEEL, sw=8),
           polyline([(1800, 306), (1720, 250), (1630, 290)], stroke=P.OUTLINE, sw=14, lj="round", lc="round"),
           polyline([(1800, 306), (1720, 250), (1630, 290)], stroke=P.DARK_STEEL, sw=7, lj="round", lc="round"),
           circle(1720, 250, 10, **S(P.STEEL, sw=DW))]
    out.append(polygon([(1575, 330), (1660, 280), (1690, 320), (1610, 372)], fill=P.LIGHT_CREAM, op=0.12))
    out.append(path("M1598 268 Q1630 250 1664 282 L1646 312 Q1616 300 1592 300 Z", **S(P.LIGHT_TEAL)))
    return out


def _trolley(x, y):
    out = [rect(x, y, 150, 14, 3, **S(P.STEEL)), rect(x, y + 110, 150, 14, 3, **S(P.STEEL))]
    for lx in (x + 10, x + 136):
        out.append(line(lx, y + 14, lx, y + 170, stroke=P.OUTLINE, sw=10))
        out.append(line(lx, y + 14, lx, y + 170, stroke=P.DARK_STEEL, sw=4))
        out.append(circle(lx, y + 176, 10, **S(P.CHARCOAL, sw=DW)))
    for k, col in enumerate([P.RED, P.INK, P.TEAL, P.GOLD]):
        out.append(circle(x + 24 + k * 34, y - 8, 11, **S(col, sw=DW)))
    out.append(rect(x + 20, y + 80, 60, 30, 4, **S(P.LIGHT_CREAM, sw=DW)))
    out.append(rect(x + 90, y + 76, 40, 34, 4, **S(P.LIGHT_TEAL, sw=DW)))
    return out


def chair(ox, oy):
    """The tattoo chair in profile, facing left. Local origin is its sprite's
    top-left; the seat top is at local (260, 345)."""
    p = Pen(ox, oy)
    leather = P.shade(P.DEEP_RED, 0.25)
    out = []
    # base and hydraulic column
    out.append(p.ellipse(250, 548, 120, 14, **S(P.CHARCOAL)))
    out.append(p.rect(232, 400, 36, 148, 6, **S(P.STEEL)))
    out.append(p.rect(240, 410, 8, 130, 3, fill=P.WHITE, op=0.45))
    out.append(p.rect(200, 380, 120, 30, 8, **S(P.DARK_STEEL)))
    # leg rest and footrest
    out.append(p.polygon([(60, 356), (104, 356), (88, 470), (46, 470)], **S(leather)))
    out.append(p.rect(26, 470, 86, 18, 6, **S(P.DARK_STEEL)))
    # seat
    out.append(p.rect(84, 340, 226, 48, 20, **S(leather)))
    out.append(p.line(110, 356, 290, 356, stroke=P.tint(leather, 0.25), sw=DW))
    # back rest, slightly reclined
    back = [(270, 350), (336, 350), (360, 90), (350, 70), (300, 70), (286, 90)]
    out.append(p.smooth(back, **S(leather)))
    out.append(p.rect(304, 40, 58, 36, 14, **S(leather)))
    for yy in (140, 220, 300):
        out.append(p.line(296, yy, 340, yy + 4, stroke=P.tint(leather, 0.25), sw=DW))
    # arm rest
    out.append(p.rect(160, 268, 160, 22, 10, **S(P.shade(leather, 0.2))))
    out.append(p.rect(290, 286, 16, 56, 4, **S(P.DARK_STEEL)))
    return out


def background():
    items = []
    items += _wall()
    items += _door_opening()
    flash = designs.all_designs()
    picks = [(450, 150, 170, 210, flash[0], -2.0), (664, 116, 170, 210, flash[22], 1.5),
             (878, 150, 170, 210, flash[16], -1.0), (1700, 470, 150, 180, flash[4], 2.0)]
    items += _neon_heart(1500, 230)
    for x, y, w, h, d, t in picks:
        items.append(_poster(x, y, w, h, d, t))
    items += _shelf(1060, 470)
    items += _pendant(1130, 130)
    items += _pendant(1290, 100)
    items += _floor()
    items += _counter()
    items += _trolley(1090, 700)
    items += _lamp_stand()
    items += chair(*CHAIR_AT)
    # a plant by the door
    items.append(rect(420, 740, 70, 70, 8, **S(P.TAN)))
    for ang, ln in ((-60, 150), (-80, 190), (-100, 170), (-120, 140), (-70, 110), (-110, 120)):
        tip = G.polar((455, 742), ln, ang)
        items.append(polygon(G.petal((455, 744), tip, 34, n=6), **S(P.LEAF, sw=DW)))
    return items


# ---------------------------------------------------------------- door
def door_frame(t):
    """Door sprite (300 x 520) at opening fraction t (0 closed .. 1 open).
    The hinge is on the left; the door swings into the room."""
    W, H = 300, 520
    out = []
    # the street outside
    out.append(rect(20, 20, W - 40, H - 20, fill="#f6e3b4"))
    out.append(rect(20, 380, W - 40, H - 380, fill="#c9b48a"))
    out.append(rect(20, 372, W - 40, 12, fill="#a9946c"))
    out.append(rect(190, 120, 16, 264, fill=P.mix("#f6e3b4", P.CHARCOAL, 0.45)))
    out.append(circle(198, 112, 20, fill="#fff3c9"))
    out.append(polygon([(40, 380), (70, 250), (100, 380)], fill=P.mix("#f6e3b4", P.LEAF, 0.45)))
    # swinging panel
    a = math.radians(84 * t)
    hx = 24
    width = 252 * math.cos(a)
    grow = 22 * math.sin(a)
    tl, bl = (hx, 24), (hx, H)
    tr, br = (hx + width, 24 - grow), (hx + width, H + grow * 0.3)

    def q(u, v):
        top = (tl[0] + (tr[0] - tl[0]) * u, tl[1] + (tr[1] - tl[1]) * u)
        bot = (bl[0] + (br[0] - bl[0]) * u, bl[1] + (br[1] - bl[1]) * u)
        return (top[0] + (bot[0] - top[0]) * v, top[1] + (bot[1] - top[1]) * v)

    def quad(u0, v0, u1, v1):
        return [q(u0, v0), q(u1, v0), q(u1, v1), q(u0, v1)]
    door = P.TEAL
    face = door if math.cos(a) > 0.2 else P.shade(door, 0.2)
    # shadow thrown on the floor side when open
    if t > 0:
        out.append(polygon([(hx, H), (hx + width, H), (hx + width + 30 * math.sin(a), H)], fill=P.OUTLINE, op=0.2))
    out.append(polygon(quad(0, 0, 1, 1), **S(face)))
    if width > 30:
        out.append(polygon(quad(0.14, 0.06, 0.86, 0.44), **S(P.LIGHT_TEAL, op=0.55, sw=DW)))
        out.append(polygon(quad(0.14, 0.06, 0.5, 0.25), fill=P.WHITE, op=0.25))
        out.append(polygon(quad(0.14, 0.52, 0.86, 0.92), **S(P.shade(face, 0.12), sw=DW)))
        # little heart sign hanging in the window
        hc = q(0.5, 0.3)
        sc = max(0.2, math.cos(a))
        hp = [(hc[0] + (x - hc[0]) * sc, y) for x, y in G.heart(hc[0], hc[1], 56, 50, n=32)]
        out.append(polygon(hp, **S(P.RED, sw=DW)))
        out.append(line(hc[0] - 18 * sc, hc[1] - 26, hc[0], hc[1] - 50, stroke=P.OUTLINE, sw=2))
        out.append(line(hc[0] + 18 * sc, hc[1] - 26, hc[0], hc[1] - 50, stroke=P.OUTLINE, sw=2))
        k = q(0.86, 0.5)
        out.append(circle(k[0], k[1], 9, **S(P.GOLD, sw=DW)))
    else:
        out.append(polygon(quad(0, 0, 1, 1), **S(P.shade(door, 0.3))))
    # casing on top so the edge of the opening stays crisp
    out.append(path("M0 520 L0 0 L300 0 L300 520 L278 520 L278 22 L22 22 L22 520 Z", **S(P.BROWN)))
    out.append(line(6, 10, 294, 10, stroke=P.tint(P.BROWN, 0.2), sw=DW))
    # shop bell, swinging while the door moves
    swing = 18 * math.sin(math.pi * t * 2.5) * (1 - t * 0.6)
    bell = [path("M268 26 Q268 12 276 12 Q284 12 284 26 L288 34 L264 34 Z", **S(P.GOLD, sw=DW)),
            circle(276, 38, 4, **S(P.GOLD, sw=2))]
    out.append(group(bell, transform="rotate(%s 276 10)" % round(swing, 1)))
    return out


# ---------------------------------------------------------------- overlays
def dim_light(cx=960, cy=520):
    """Dark overlay with a soft lit spot at (cx, cy): stacked layers, each with
    an elliptical even-odd hole a little wider than the last."""
    out = []
    steps = 18
    for k in range(steps):
        rx = 360 + 24 * k
        ry = 280 + 19 * k
        d = ("M0 0 H1920 V1080 H0 Z M%d %d a%d %d 0 1 0 %d 0 a%d %d 0 1 0 %d 0 Z"
             % (cx - rx, cy, rx, ry, 2 * rx, rx, ry, -2 * rx))
        out.append(path(d, fill="#120a0a", op=0.048, rule="evenodd"))
    return out


def customer_popup():
    W, H = 600, 400
    out = [path("M40 16 H560 Q584 16 584 40 V300 Q584 324 560 324 H170 L96 384 L108 324 H40 "
                "Q16 324 16 300 V40 Q16 16 40 16 Z", **S(P.LIGHT_CREAM, sw=OW + 2)),
           path("M40 16 H560 Q584 16 584 40 V80 H16 V40 Q16 16 40 16 Z", **S(P.DEEP_RED, sw=OW + 2)),
           circle(52, 48, 10, **S(P.GOLD, sw=DW)), circle(548, 48, 10, **S(P.GOLD, sw=DW))]
    for x in range(90, 520, 36):
        out.append(polygon(G.star(x, 48, 7, 3, 4, rot=0), fill=P.CREAM, op=0.6))
    out.append(rect(40, 104, 520, 196, 14, fill=P.CREAM, op=0.6))
    return out


# ---------------------------------------------------------------- staff
def attendant():
    return people.figure_front(Pen(150, 40), people.ATTENDANT)


def attendant_tattoo():
    return people.figure_front(Pen(150, 40), people.ARTIST, pose="tray")


def storefront():
    """The shop seen from the street, 3840 x 2160: the studio room shows
    through the big window in the middle (x 960..2880, y 540..1620), which
    the room's own picture covers. What the camera sees when it pulls back
    at the end of a tattoo."""
    W, H = 3840, 2160
    x0, y0, x1, y1 = 960, 540, 2880, 1620
    out = [rect(0, 0, W, H, 0, fill=P.shade(P.DEEP_RED, 0.35))]
    # brick courses
    for row, y in enumerate(range(0, 1800, 60)):
        out.append(line(0, y, W, y, stroke=P.shade(P.DEEP_RED, 0.55), sw=5))
        off = 0 if row % 2 == 0 else 70
        for x in range(off, W, 140):
            out.append(line(x, y, x, y + 60, stroke=P.shade(P.DEEP_RED, 0.55), sw=5))
    # upper-floor windows, lit
    for wx in (260, 3280):
        for wy in (160, 1000):
            out.append(rect(wx, wy, 300, 420, 12, **S(P.shade(P.GOLD, 0.15), sw=10)))
            out.append(line(wx + 150, wy, wx + 150, wy + 420, stroke=P.OUTLINE, sw=10))
            out.append(line(wx, wy + 210, wx + 300, wy + 210, stroke=P.OUTLINE, sw=10))
    # the sign board over the window: a heart between two tattoo machines
    out.append(rect(1380, 250, 1080, 230, 30, **S(P.DARK_TEAL, sw=12)))
    out.append(rect(1410, 278, 1020, 174, 22, fill="none", stroke=P.GOLD, sw=8))
    out.append(polygon(G.heart(1920, 330, 130, 120, n=40), **S(P.BRIGHT_RED, sw=10)))
    for cx, flip in ((1620, 1), (2220, -1)):
        out.append(polygon([(cx - 110 * flip, 300), (cx + 90 * flip, 420), (cx + 110 * flip, 390), (cx - 90 * flip, 272)],
                           **S(P.STEEL, sw=8)))
        out.append(circle(cx - 110 * flip, 290, 22, **S(P.RED, sw=6)))
    # awning over the window
    stripes = 12
    for k in range(stripes):
        xa = x0 - 80 + k * (x1 - x0 + 160) / stripes
        xb = xa + (x1 - x0 + 160) / stripes
        out.append(polygon([(xa, 490), (xb, 490), (xb, 560), (xa, 560)], fill=P.TEAL if k % 2 == 0 else P.LIGHT_CREAM,
                           stroke=P.OUTLINE, sw=6))
    # the window frame around the room
    out.append(rect(x0 - 40, y0 - 30, x1 - x0 + 80, y1 - y0 + 70, 10, fill="none", stroke=P.OUTLINE, sw=34))
    out.append(rect(x0 - 40, y0 - 30, x1 - x0 + 80, y1 - y0 + 70, 10, fill="none", stroke=P.WARM_BROWN, sw=22))
    # the pavement, the kerb and the road
    out.append(rect(0, 1660, W, 500, 0, fill=P.DARK_STEEL))
    for x in range(0, W, 240):
        out.append(line(x, 1660, x - 120, 1960, stroke=P.shade(P.DARK_STEEL, 0.3), sw=5))
    out.append(rect(0, 1640, W, 40, 0, **S(P.STEEL, sw=8)))
    out.append(rect(0, 1960, W, 40, 0, **S(P.STEEL, sw=8)))
    out.append(rect(0, 2000, W, 160, 0, fill=P.CHARCOAL))
    # two plant pots either side of the window
    for px in (x0 - 230, x1 + 110):
        out.append(rect(px, 1460, 120, 180, 18, **S(P.WARM_BROWN, sw=8)))
        for k in range(5):
            a = math.radians(-150 + k * 30)
            out.append(ellipse(px + 60 + 90 * math.cos(a), 1420 + 110 * math.sin(a), 34, 80, math.degrees(a) + 90,
                               **S(P.LEAF, sw=6)))
    return out
