"""Interface pieces: buttons, icons, gauges, bars, the tool hands, blood."""
import math
import random

from . import palette as P
from . import geom as G
from . import designs
from .svg import OW, DW, Pen, style, rect, circle, ellipse, polygon, line, path, group, smooth

S = style
FACE = P.LIGHT_CREAM
DEPTH = P.shade(P.TAN, 0.2)

# Where the needle tip is in machine_hand.svg, and the wiping spot of sanitizer_hand.svg.
MACHINE_TIP = (24, 24)
CLOTH_SPOT = (78, 70)
# pain_meter.svg's needle pivot; pain_needle.svg turns about its bottom centre (10, 180).
METER_PIVOT = (200, 214)


# ---------------------------------------------------------------- category icons
def _icon_flowers(cx, cy, s):
    out = []
    for k in range(5):
        px, py = G.polar((cx, cy), 26 * s, -90 + 72 * k)
        out.append(circle(px, py, 19 * s, **S(P.ROSE)))
    out.append(circle(cx, cy, 14 * s, **S(P.GOLD)))
    return out


def _icon_animals(cx, cy, s):
    out = [path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        cx - 30 * s, cy + 26 * s, cx - 34 * s, cy - 4 * s, cx + 34 * s, cy - 4 * s, cx + 30 * s, cy + 26 * s,
        cx + 22 * s, cy + 40 * s, cx - 22 * s, cy + 40 * s, cx - 30 * s, cy + 26 * s), **S(P.WARM_BROWN))]
    for dx, dy in ((-38, -14), (-14, -34), (14, -34), (38, -14)):
        out.append(ellipse(cx + dx * s, cy + dy * s, 11 * s, 14 * s, dx * 0.5, **S(P.WARM_BROWN)))
    return out


def _icon_script(cx, cy, s):
    out = []
    for pts in designs.word("H", cx, cy - 6 * s, 0.78 * s, slant=0.25):
        out.append(polygon(pts, **S(P.RED)))
    sw = G.crescent((cx - 40 * s, cy + 40 * s), (cx + 42 * s, cy + 30 * s), (cx, cy + 58 * s), (cx, cy + 44 * s), 10)
    out.append(polygon(sw, **S(P.RED, sw=DW)))
    return out


def _icon_tribal(cx, cy, s):
    out = []
    for k in range(3):
        a = 120 * k
        p0 = G.polar((cx, cy), 8 * s, a)
        p1 = G.polar((cx, cy), 46 * s, a + 70)
        outer = G.polar((cx, cy), 52 * s, a + 10)
        inner = G.polar((cx, cy), 26 * s, a + 40)
        out.append(polygon(G.crescent(p0, p1, outer, inner, 10), **S(P.CHARCOAL)))
    out.append(circle(cx, cy, 9 * s, **S(P.TEAL, sw=DW)))
    return out


def _icon_skulls(cx, cy, s):
    sk = [(cx + x * s * 0.28, cy + y * s * 0.28) for x, y in
          [(0, -166), (100, -140), (148, -56), (140, 32), (96, 82), (88, 136), (44, 164), (0, 168),
           (-44, 164), (-88, 136), (-96, 82), (-140, 32), (-148, -56), (-100, -140)]]
    out = [smooth(sk, **S(P.LIGHT_CREAM))]
    for sx in (-1, 1):
        out.append(ellipse(cx + sx * 15 * s, cy - 2 * s, 11 * s, 10 * s, sx * 12, **S(P.OUTLINE, stroke=None)))
    out.append(polygon([(cx, cy + 10 * s), (cx + 6 * s, cy + 20 * s), (cx - 6 * s, cy + 20 * s)], **S(P.OUTLINE, stroke=None)))
    for dx in (-10, 0, 10):
        out.append(line(cx + dx * s, cy + 30 * s, cx + dx * s, cy + 42 * s, sw=DW))
    return out


def _icon_hearts(cx, cy, s):
    return [polygon(G.heart(cx, cy + 4 * s, 96 * s, 86 * s), **S(P.RED)),
            polygon(G.crescent((cx - 30 * s, cy - 22 * s), (cx - 38 * s, cy + 8 * s), (cx - 44 * s, cy - 16 * s),
                               (cx - 32 * s, cy - 8 * s), 6), fill=P.WHITE, op=0.6)]


ICONS = {"flowers": _icon_flowers, "animals": _icon_animals, "script": _icon_script,
         "tribal": _icon_tribal, "skulls": _icon_skulls, "hearts": _icon_hearts}


def category_button(cat, pressed):
    W = 180
    drop = 4 if pressed else 12
    face = P.LIGHT_TEAL if pressed else FACE
    out = [rect(8, 8 + 12, W - 16, W - 28, 30, **S(P.shade(face, 0.35))),
           rect(8, 8 + 12 - drop, W - 16, W - 28, 30, **S(face))]
    if not pressed:
        out.append(rect(22, 18, W - 44, 14, 7, fill=P.WHITE, op=0.5))
    out += ICONS[cat](90, 80 + (12 - drop), 1.0)
    return out


def design_button_bg():
    return [rect(8, 14, 204, 200, 26, **S(DEPTH)),
            rect(8, 6, 204, 200, 26, **S(FACE)),
            rect(22, 20, 176, 172, 16, fill=P.WHITE, stroke=P.PAPER, sw=DW)]


# ---------------------------------------------------------------- gauges and bars
def pain_meter():
    cx, cy = METER_PIVOT
    out = [path("M%d %d A%d %d 0 0 1 %d %d Z" % (cx - 196, cy + 10, 196, 196, cx + 196, cy + 10),
                **S(P.CHARCOAL)),
           rect(cx - 196, cy, 392, 22, 10, **S(P.CHARCOAL))]
    n = 12
    r0, r1 = 118, 180
    for k in range(n):
        a0 = 180 + 180.0 * k / n
        a1 = 180 + 180.0 * (k + 1) / n
        t = k / (n - 1)
        col = P.mix(P.METER_GREEN, P.METER_YELLOW, t * 2) if t < 0.5 else P.mix(P.METER_YELLOW, P.METER_RED, t * 2 - 1)
        p = [G.polar((cx, cy), r1, a) for a in (a0, (a0 + a1) / 2, a1)] + \
            [G.polar((cx, cy), r0, a) for a in (a1, (a0 + a1) / 2, a0)]
        out.append(polygon(p, **S(col, sw=DW)))
    for k in range(7):
        a = 180 + 30 * k
        out.append(line(*G.polar((cx, cy), 104, a), *G.polar((cx, cy), 114, a), stroke=P.CREAM, sw=DW))
    # calm and ouch faces at the two ends
    for x, col, smile in ((cx - 150, P.METER_GREEN, 1), (cx + 150, P.METER_RED, -1)):
        out.append(circle(x, cy + 4, 14, **S(col, sw=DW)))
        out.append(circle(x - 5, cy, 2, fill=P.OUTLINE))
        out.append(circle(x + 5, cy, 2, fill=P.OUTLINE))
        out.append(path("M%d %d Q%d %d %d %d" % (x - 6, cy + 8, x, cy + 8 + 6 * smile, x + 6, cy + 8),
                        **S(stroke=P.OUTLINE, sw=2)))
    out.append(circle(cx, cy, 18, **S(P.STEEL)))
    return out


def pain_needle():
    return [polygon([(10, 2), (15, 150), (15, 170), (10, 179), (5, 170), (5, 150)], **S(P.BRIGHT_RED, sw=2.5)),
            line(10, 20, 10, 150, stroke=P.WHITE, sw=2, sop=0.6)]


def bar_bg():
    return [rect(4, 4, 592, 40, 20, **S(P.DARK_BROWN)),
            rect(12, 11, 576, 26, 13, fill=P.shade(P.DARK_BROWN, 0.4))]


def bar_plate():
    """A progress bar on a dark plate with room for its label and percentage
    above the trough, readable over the studio's busy wall (460x96; the
    trough is 420x36 with its centre 24 px above the bottom)."""
    return [rect(3, 3, 454, 90, 22, fill=P.OUTLINE, op=0.86, stroke=P.shade(P.MUSTARD, 0.2), sw=3),
            rect(20, 54, 420, 36, 18, **S(P.DARK_BROWN)),
            rect(27, 60, 406, 24, 12, fill=P.shade(P.DARK_BROWN, 0.4))]


def bar_fill():
    return [rect(4, 4, 592, 40, 20, **S(P.LIGHT_TEAL)),
            rect(18, 10, 564, 10, 5, fill=P.WHITE, op=0.45)]


def slider_bg():
    return [rect(4, 12, 592, 24, 12, **S(P.DARK_BROWN)),
            rect(12, 18, 576, 8, 4, fill=P.shade(P.DARK_BROWN, 0.4))]


def slider_handle():
    return [circle(32, 36, 26, **S(P.shade(P.RED, 0.3))),
            circle(32, 30, 26, **S(P.RED)),
            ellipse(26, 20, 10, 6, -20, fill=P.WHITE, op=0.45)]


# ---------------------------------------------------------------- hands
# The machine in the hand, by the shop's machines: tube, rings and grip colours.
HAND_MACHINES = {
    "": (P.CHARCOAL, P.STEEL, P.RED),             # the studio's own
    "coil": (P.DARK_STEEL, P.MUSTARD, P.CHARCOAL),
    "rotary": (P.TEAL, P.MUSTARD, P.RED),
    "pen": (P.PLUM, P.GOLD, P.CHARCOAL),
}


def machine_hand(kind=""):
    """Hand holding a pen-style tattoo machine; the needle tip is at MACHINE_TIP.
    `kind` picks the colours of one of the shop's machines."""
    tube, ring, grip = HAND_MACHINES[kind]
    tip = MACHINE_TIP
    ang = math.radians(52)
    d = (math.cos(ang), math.sin(ang))
    n = (-d[1], d[0])

    def A(t, w=0.0):
        return (tip[0] + d[0] * t + n[0] * w, tip[1] + d[1] * t + n[1] * w)

    def seg(t0, t1, w0, w1):
        return [A(t0, -w0), A(t1, -w1), A(t1, w1), A(t0, w0)]
    p = Pen()
    skin = P.SKIN[1]
    out = []
    # cord out of the back end
    out.append(path("M%s %s C%s %s %s %s %s %s" % (*A(370), *A(430, -10), 290, 370, 270, 372),
                    **S(stroke=P.OUTLINE, sw=12, lc="round")))
    out.append(path("M%s %s C%s %s %s %s %s %s" % (*A(370), *A(430, -10), 290, 370, 270, 372),
                    **S(stroke=P.CHARCOAL, sw=6, lc="round")))
    # palm and the lower fingers behind the machine
    out.append(p.smooth([A(200, 60), A(250, -6), A(330, -40), (296, 300), (272, 366), (220, 384), A(300, 96)],
                        **S(skin)))
    out.append(p.limb([A(300, 70), A(240, 62), A(206, 44)], 32, P.shade(skin, 0.1)))
    out.append(p.limb([A(320, 80), A(270, 84), A(236, 68)], 30, P.shade(skin, 0.1)))
    # machine
    out.append(line(*A(0), *A(44), stroke=P.OUTLINE, sw=7))
    out.append(line(*A(0), *A(44), stroke=P.STEEL, sw=3))
    out.append(polygon(seg(40, 92, 6, 16), **S(P.tint(P.LIGHT_TEAL, 0.3), op=0.9)))
    out.append(polygon(seg(92, 200, 19, 21), **S(tube)))
    for t in range(104, 196, 14):
        out.append(line(*A(t, -19), *A(t, 19), stroke=P.shade(tube, 0.5), sw=DW))
    out.append(polygon(seg(200, 212, 24, 24), **S(ring, sw=DW)))
    out.append(polygon(seg(212, 352, 27, 27), **S(grip)))
    out.append(polygon(seg(222, 340, 8, 8), fill=P.WHITE, op=0.3))
    out.append(polygon(seg(352, 372, 22, 16), **S(ring)))
    # index finger along the grip, thumb on the near side
    out.append(p.limb([A(262, -30), A(190, -24), A(128, -12)], 30, skin))
    out.append(ellipse(*A(128, -12), 11, 8, 52, **S(P.tint(skin, 0.5), sw=2)))
    out.append(p.limb([A(250, 40), A(200, 34), A(158, 22)], 32, skin))
    out.append(ellipse(*A(158, 22), 11, 8, 52, **S(P.tint(skin, 0.5), sw=2)))
    # the sleeve: a short rounded cuff, so the hand ends inside the picture
    out.extend(_cuff([(206, 384), (290, 304)]))
    return out


def _cuff(edge):
    """A rolled sleeve end over the wrist: its open edge along `edge` (two
    points, the hand's side), the rest rounded off towards the picture's
    bottom right corner, inside a 320x420 picture."""
    (x0, y0), (x1, y1) = edge
    sleeve = [(x0 - 6, y0 + 4), (x1 + 4, y1 - 6), (x1 + 12, y1 + 18), (300, 372), (286, 400), (256, 406), (x0 + 6, y0 + 16)]
    band = [(x0 - 6, y0 + 4), (x1 + 4, y1 - 6), (x1 + 8, y1 + 10), (x0 + 6, y0 + 14)]
    return [smooth(sleeve, **S(P.NAVY)), smooth(band, **S(P.shade(P.NAVY, 0.25), sw=DW)),
            smooth([(x0 + 24, y0 + 20), (x1 + 4, y1 + 32), (286, 384)], closed=False, fill="none",
                   stroke=P.tint(P.NAVY, 0.25), sw=DW)]


def sanitizer_hand():
    """Hand with a green-soap spray bottle and a folded wiping cloth; the
    cloth's wiping spot is CLOTH_SPOT."""
    p = Pen()
    skin = P.SKIN[1]
    out = []
    # palm behind the bottle
    out.append(smooth([(236, 200), (300, 230), (300, 320), (276, 376), (210, 388), (170, 340), (200, 250)], **S(skin)))
    # bottle, tilted
    body = group([rect(-46, 0, 92, 230, 26, **S(P.LEAF, op=0.95)),
                  rect(-30, 30, 60, 110, 10, **S(P.LIGHT_CREAM, sw=DW)),
                  polygon(G.heart(0, 82, 34, 30, n=24), **S(P.RED, sw=2)),
                  rect(-24, -34, 48, 36, 6, **S(P.CHARCOAL)),
                  rect(-14, -62, 28, 30, 4, **S(P.STEEL)),
                  polygon([(-14, -58), (-50, -50), (-50, -40), (-14, -40)], **S(P.STEEL, sw=DW)),
                  rect(-36, 12, 10, 200, 5, fill=P.WHITE, op=0.3)],
                 transform="translate(196 150) rotate(-28)")
    out.append(body)
    # the wiping cloth, bunched over the fingers and out towards the skin
    cloth = [(18, 40), (70, 22), (140, 40), (180, 110), (210, 240), (150, 270), (120, 180), (60, 140), (20, 110)]
    out.append(smooth(cloth, **S(P.LIGHT_CREAM)))
    out.append(smooth([(40, 60), (100, 56), (150, 90)], closed=False, fill="none", stroke=P.PAPER, sw=DW))
    out.append(smooth([(36, 100), (100, 120), (160, 200)], closed=False, fill="none", stroke=P.PAPER, sw=DW))
    for a_, b_, w_ in [((150, 262), (252, 240), 34), ((160, 300), (264, 280), 34), ((172, 336), (270, 318), 32)]:
        out.append(p.limb([a_, b_], w_, skin))
    out.append(p.limb([(262, 230), (224, 190), (204, 150)], 32, skin))
    out.extend(_cuff([(200, 388), (292, 326)]))
    # a puff of spray on the cloth
    for x, y, r in ((120, 40, 6), (104, 28, 4), (132, 24, 3)):
        out.append(circle(x, y, r, fill=P.LIGHT_TEAL, op=0.7))
    return out


def blood():
    rnd = random.Random(7)
    out = []
    blobs = [(130, 150, 70, 0.35), (240, 220, 50, 0.3), (180, 270, 34, 0.3), (270, 110, 26, 0.25)]
    for cx, cy, r, rough in blobs:
        pts = []
        for k in range(14):
            a = 2 * math.pi * k / 14
            rr = r * (1 + rough * (rnd.random() - 0.5) * 2)
            pts.append((cx + rr * math.cos(a) * 1.25, cy + rr * math.sin(a) * 0.8))
        out.append(smooth(pts, fill="#a4161a", op=0.85, stroke="#6a040f", sw=2))
    # a wiped streak and a few drops
    out.append(smooth([(60, 230), (150, 210), (250, 300), (320, 310), (240, 320), (140, 250)],
                      fill="#a4161a", op=0.6, stroke="#6a040f", sw=2))
    for x, y, r in ((300, 180, 9), (80, 300, 7), (320, 260, 6), (60, 90, 8), (200, 60, 5)):
        out.append(circle(x, y, r, fill="#a4161a", op=0.85, stroke="#6a040f", sw=2))
    for cx, cy, r, _ in blobs[:2]:
        out.append(ellipse(cx - r * 0.3, cy - r * 0.3, r * 0.25, r * 0.12, -20, fill=P.WHITE, op=0.3))
    return out


# ---------------------------------------------------------------- panels and buttons
def panel():
    return [rect(6, 12, 888, 622, 44, **S(P.shade(P.DEEP_RED, 0.3))),
            rect(6, 6, 888, 622, 44, **S(P.DEEP_RED)),
            rect(26, 26, 848, 582, 30, **S(P.LIGHT_CREAM, sw=DW)),
            rect(40, 40, 820, 554, 22, fill="none", stroke=P.PAPER, sw=2)]


def button():
    return [rect(6, 14, 348, 100, 40, **S(P.shade(P.TEAL, 0.35))),
            rect(6, 6, 348, 100, 40, **S(P.TEAL)),
            rect(30, 16, 300, 20, 10, fill=P.WHITE, op=0.35)]


def button_small():
    return [circle(60, 64, 52, **S(P.shade(P.TEAL, 0.35))),
            circle(60, 58, 52, **S(P.TEAL)),
            ellipse(48, 32, 22, 11, -20, fill=P.WHITE, op=0.35)]


def star(full):
    pts = G.star(80, 84, 72, 32, 5)
    if full:
        return [polygon(pts, **S(P.GOLD, sw=OW + 1)),
                polygon(G.star(80, 84, 44, 20, 5), fill=P.WHITE, op=0.25),
                ellipse(62, 56, 10, 5, -30, fill=P.WHITE, op=0.6)]
    return [polygon(pts, **S(P.shade(P.BROWN, 0.3), op=0.55, sw=OW + 1))]


# ---------------------------------------------------------------- icons (96 x 96)
def _glyph_stroke(d, w=12):
    return [path(d, fill="none", stroke=P.OUTLINE, sw=w + 2 * OW, lc="round", lj="round"),
            path(d, fill="none", stroke=P.LIGHT_CREAM, sw=w, lc="round", lj="round")]


def _glyph_fill(pts):
    return [polygon(pts, **S(P.LIGHT_CREAM))]


def icon(name):
    g = S(P.LIGHT_CREAM)
    if name == "pause":
        return [rect(22, 18, 20, 60, 6, **g), rect(54, 18, 20, 60, 6, **g)]
    if name == "home":
        return [polygon([(48, 12), (86, 46), (76, 46), (76, 84), (20, 84), (20, 46), (10, 46)], **g),
                rect(40, 56, 16, 28, 3, **S(P.WARM_BROWN, sw=DW))]
    if name == "next":
        return [polygon([(26, 16), (78, 48), (26, 80)], **g)]
    if name == "levels":
        out = []
        for x in (16, 52):
            for y in (16, 52):
                out.append(rect(x, y, 28, 28, 6, **g))
        return out
    if name == "close":
        return _glyph_stroke("M26 26 L70 70 M70 26 L26 70", 14)
    if name == "zoom_out":
        return (_glyph_stroke("M60 60 L80 80", 14) + [circle(42, 42, 26, **S(P.LIGHT_CREAM, sw=OW))] +
                [line(30, 42, 54, 42, stroke=P.OUTLINE, sw=6)])
    if name in ("restart", "undo", "redo"):
        if name == "restart":
            d = "M75 56 A28 28 0 1 1 46 20"
            head = [(68, 20), (46, 5), (46, 35)]
            return _glyph_stroke(d, 11) + _glyph_fill(head)
        d = "M28 44 L58 44 Q80 44 80 62 Q80 80 58 80 L40 80"
        head = [(32, 26), (12, 44), (32, 62)]
        out = _glyph_stroke(d, 11) + _glyph_fill(head)
        if name == "redo":
            return [group(out, transform="translate(96 0) scale(-1 1)")]
        return out
    raise KeyError(name)


ICON_NAMES = ["pause", "home", "restart", "next", "levels", "undo", "redo", "zoom_out", "close"]


def speech_bubble():
    return [path("M36 12 H664 Q688 12 688 36 V148 Q688 172 664 172 H200 L120 212 L134 172 H36 "
                 "Q12 172 12 148 V36 Q12 12 36 12 Z", **S(P.LIGHT_CREAM, sw=OW + 1)),
            rect(36, 30, 100, 10, 5, fill=P.WHITE, op=0.8)]


def register_card():
    out = [rect(10, 16, 480, 136, 14, fill=P.OUTLINE, op=0.15),
           rect(6, 8, 480, 136, 14, **S(P.LIGHT_CREAM)),
           rect(6, 8, 480, 30, 14, **S(P.TEAL)),
           rect(6, 26, 480, 12, fill=P.TEAL),
           line(6, 38, 486, 38, sw=DW),
           rect(24, 54, 76, 76, 8, **S(P.PAPER, sw=DW))]
    out.append(circle(62, 80, 14, **S(P.tint(P.TAN, 0.3), sw=2)))
    out.append(path("M40 124 Q62 94 84 124 Z", **S(P.tint(P.TAN, 0.3), sw=2)))
    for y in (70, 96, 122):
        out.append(line(120, y, 400, y, stroke=P.PAPER, sw=DW))
    out.append(polygon(G.heart(440, 100, 44, 40, n=32), **S(P.RED, sw=DW, op=0.85)))
    out.append(circle(246, 22, 7, **S(P.GOLD, sw=2)))
    return out


def appointment_card():
    """The register's card for one appointment: portrait well, name and job lines."""
    W, H = 320, 420
    return [rect(8, 16, W - 16, H - 24, 26, **S(P.shade(P.TAN, 0.35))),
            rect(8, 8, W - 16, H - 24, 26, **S(P.LIGHT_CREAM)),
            rect(8, 8, W - 16, 40, 26, **S(P.TEAL)),
            rect(8, 30, W - 16, 18, fill=P.TEAL),
            line(8, 48, W - 8, 48, stroke=P.OUTLINE, sw=DW),
            circle(W / 2, 28, 8, **S(P.GOLD, sw=2)),
            rect(30, 290, W - 60, 2, fill=P.PAPER),
            rect(30, 340, W - 60, 2, fill=P.PAPER)]


def appointment_chosen():
    """A brass frame around the booked card, with a tick badge."""
    W, H = 320, 420
    return [rect(9, 9, W - 18, H - 18, 28, fill="none", stroke=P.OUTLINE, sw=14),
            rect(9, 9, W - 18, H - 18, 28, fill="none", stroke=P.GOLD, sw=8),
            circle(W - 34, 34, 26, **S(P.GOLD)),
            path("M%d %d L%d %d L%d %d" % (W - 47, 35, W - 37, 46, W - 20, 24), fill="none", stroke=P.OUTLINE, sw=6,
                 lc="round", lj="round")]


def padlock():
    """The badge on a category the booked customer did not ask for."""
    return [path("M22 40 V28 Q22 10 40 10 Q58 10 58 28 V40", fill="none", stroke=P.OUTLINE, sw=14, lc="round"),
            path("M22 40 V28 Q22 10 40 10 Q58 10 58 28 V40", fill="none", stroke=P.STEEL, sw=7, lc="round"),
            rect(12, 36, 56, 40, 10, **S(P.MUSTARD)),
            rect(18, 42, 44, 8, 4, fill=P.WHITE, op=0.35),
            circle(40, 55, 6, fill=P.OUTLINE),
            rect(37, 56, 6, 12, 3, fill=P.OUTLINE)]


def white():
    return [rect(0, 0, 8, 8, fill=P.WHITE)]


def palette_swatch():
    return [circle(32, 32, 31, fill=P.WHITE)]


def select_ring():
    """Around the chosen ink swatch (84 px swatch in a 112 px ring)."""
    return [circle(56, 56, 50, fill="none", stroke=P.OUTLINE, sw=10),
            circle(56, 56, 50, fill="none", stroke=P.GOLD, sw=5)]


def select_frame(w, h, r):
    """A brass frame with a tick badge around the chosen button of a row."""
    return [rect(6, 6, w - 12, h - 12, r, fill="none", stroke=P.OUTLINE, sw=10),
            rect(6, 6, w - 12, h - 12, r, fill="none", stroke=P.GOLD, sw=5),
            circle(w - 22, 22, 18, **S(P.GOLD, sw=3)),
            path("M%d %d L%d %d L%d %d" % (w - 31, 22, w - 24, 30, w - 12, 14), fill="none", stroke=P.OUTLINE, sw=4,
                 lc="round", lj="round")]


def label_plate():
    """A dark rounded plate that keeps a light label readable over busy art."""
    return [rect(2, 2, 236, 52, 18, fill=P.OUTLINE, op=0.82, stroke=P.shade(P.MUSTARD, 0.2), sw=3)]


def hint_arrow():
    """A fat arrow pointing down at what to take hold of."""
    return [polygon([(26, 6), (54, 6), (54, 52), (74, 52), (40, 94), (6, 52), (26, 52)], **S(P.GOLD, sw=5))]
