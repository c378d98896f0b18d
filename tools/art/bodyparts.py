"""Close-up views of the body parts the customers present, plus the transfer
sticker and its peel-off cycle.

Every close-up is 900 x 700 with the tattoo spot at the centre (450, 350):
at least a 420 x 320 patch of plain skin around it.
"""
from . import palette as P
from . import geom as G
from .svg import OW, DW, Pen, style, rect, circle, ellipse, polygon, line, path, group, smooth

S = style
W, H = 900, 700
NAMES = ["arm", "forearm", "shoulder", "back", "chest", "neck", "hand", "thigh", "calf", "ankle", "cheek"]
SKIN = P.SKIN[1]
SHADOW = P.shade(SKIN, 0.35)
LIGHT = P.tint(SKIN, 0.5)


def _shade(pts):
    return smooth(pts, fill=SHADOW, op=0.22)


def _light(pts):
    return smooth(pts, fill=LIGHT, op=0.35)


def _crease(pts, sw=DW):
    return smooth(pts, closed=False, fill="none", stroke=P.shade(SKIN, 0.3), sw=sw, lc="round")


def _band(top, bottom):
    """Limb-like skin band between two edges, each left to right."""
    return top + bottom[::-1]


def _backdrop(kind):
    out = [rect(0, 0, W, H, fill=P.DARK_TEAL)]
    for y in range(60, H, 140):
        for x in range(70 + (y // 140 % 2) * 70, W, 140):
            out.append(circle(x, y, 6, fill=P.shade(P.DARK_TEAL, 0.3)))
            out.append(circle(x - 2, y - 2, 2.5, fill=P.LIGHT_TEAL, op=0.5))
    out.append(polygon([(-40, 520), (920, 430), (960, 760), (-40, 760)], **S(P.LIGHT_CREAM, sw=DW)))
    for k in range(1, 5):
        out.append(line(-40, 520 + k * 50, 940, 430 + k * 50, stroke=P.PAPER, sw=2))
    return out


def arm():
    top = G.spline([(-40, 170), (200, 148), (420, 138), (640, 160), (940, 210)], closed=False)
    bot = G.spline([(-40, 548), (200, 562), (420, 560), (640, 540), (940, 520)], closed=False)
    out = [smooth(_band(top, bot), **S(SKIN))]
    out.append(_shade([(-40, 470), (420, 500), (940, 460), (940, 520), (640, 540), (420, 560), (-40, 548)]))
    out.append(_light([(120, 200), (420, 180), (700, 205), (420, 225)]))
    out.append(_crease([(250, 468), (420, 490), (600, 474)]))
    out.append(_crease([(830, 300), (846, 360), (838, 420)]))
    out.append(smooth([(-40, 110), (130, 100), (190, 330), (160, 610), (-40, 620)], **S(P.TEAL)))
    out.append(smooth([(150, 118), (196, 330), (170, 600)], closed=False, fill="none", stroke=P.shade(P.TEAL, 0.3), sw=DW))
    return out


def forearm():
    top = G.spline([(-40, 190), (300, 196), (560, 226), (740, 256)], closed=False)
    bot = G.spline([(740, 456), (560, 478), (300, 512), (-40, 524)], closed=False)
    out = []
    hand = [(720, 250), (830, 226), (940, 236), (940, 476), (830, 488), (720, 458)]
    out.append(smooth(hand, **S(SKIN)))
    out.append(polygon(G.petal((800, 240), (900, 160), 56, n=8, skew=0.3), **S(SKIN)))
    out.append(smooth(top + bot, **S(SKIN)))
    out.append(_shade([(-40, 450), (400, 450), (740, 410), (740, 456), (560, 478), (300, 512), (-40, 524)]))
    out.append(_light([(60, 220), (380, 214), (640, 250), (380, 240)]))
    out.append(_crease([(70, 300), (90, 360), (80, 420)]))
    # leather band at the wrist
    out.append(polygon([(690, 244), (740, 250), (748, 462), (696, 470)], **S(P.BROWN)))
    out.append(circle(720, 356, 9, **S(P.GOLD, sw=DW)))
    return out


def shoulder():
    edge = [(-40, 40), (150, 58), (330, 140), (520, 172), (700, 244), (820, 392), (860, 560), (880, 740)]
    out = [smooth(edge + [(-40, 740)], **S(SKIN))]
    out.append(_shade([(700, 260), (820, 392), (860, 560), (880, 740), (760, 740), (780, 560), (740, 400)]))
    out.append(_light([(380, 190), (560, 200), (640, 260), (500, 240)]))
    out.append(_crease([(40, 210), (160, 220), (270, 250)]))
    out.append(_crease([(600, 260), (690, 420), (700, 560)]))
    strap = [(190, 100), (262, 124), (230, 420), (214, 740), (140, 740), (160, 420)]
    out.append(polygon(strap, **S(P.RED)))
    out.append(line(212, 118, 186, 730, stroke=P.shade(P.RED, 0.3), sw=DW))
    return out


def back():
    pts = [(-40, 740), (-40, 180), (160, 124), (330, 92), (372, -40), (528, -40), (570, 92), (740, 124),
           (940, 180), (940, 740)]
    out = [polygon(pts, **S(SKIN))]
    out.append(path("M372 -40 Q376 40 330 92 Q360 110 450 112 Q540 110 570 92 Q524 40 528 -40 Z",
                    fill=SHADOW, op=0.18))
    out.append(smooth([(380, -40), (520, -40), (512, 20), (450, 36), (388, 20)], **S("#4a2c20")))
    out.append(_crease([(450, 150), (444, 400), (452, 740)]))
    out.append(_crease([(190, 260), (240, 420), (330, 480)]))
    out.append(_crease([(710, 260), (660, 420), (570, 480)]))
    out.append(_shade([(-40, 560), (200, 620), (450, 640), (700, 620), (940, 560), (940, 740), (-40, 740)]))
    out.append(_light([(200, 170), (330, 150), (340, 200), (220, 220)]))
    out.append(_light([(700, 170), (570, 150), (560, 200), (680, 220)]))
    return out


def chest():
    pts = [(-40, 740), (-40, 150), (200, 112), (360, 92), (372, -40), (528, -40), (540, 92), (700, 112),
           (940, 150), (940, 740)]
    out = [polygon(pts, **S(SKIN))]
    out.append(path("M372 -40 Q380 60 360 92 Q450 130 540 92 Q520 60 528 -40 Z", fill=SHADOW, op=0.18))
    out.append(_crease([(400, 150), (280, 150), (120, 182)]))
    out.append(_crease([(500, 150), (620, 150), (780, 182)]))
    out.append(circle(450, 150, 8, fill=SHADOW, op=0.4))
    out.append(_crease([(120, 560), (270, 612), (420, 590)]))
    out.append(_crease([(780, 560), (630, 612), (480, 590)]))
    out.append(_light([(180, 240), (420, 220), (400, 300), (200, 300)]))
    out.append(smooth([(-40, 740), (-40, 640), (220, 680), (450, 704), (680, 680), (940, 640), (940, 740)], **S(P.TEAL)))
    return out


def neck():
    """Side of the neck below the ear; the face runs off to the right."""
    out = [rect(-40, -40, 980, 780, **S(SKIN))]
    jaw = [(300, 150), (460, 230), (640, 250), (940, 236)]
    out.append(smooth(jaw + [(940, 330), (640, 330), (460, 300)], fill=SHADOW, op=0.22))
    out.append(_crease(jaw))
    out.append(_crease([(290, 250), (400, 430), (560, 620)]))
    out.append(_light([(600, 80), (800, 60), (860, 160), (640, 180)]))
    out.append(_light([(160, 400), (280, 360), (340, 520), (220, 580)]))
    out.append(smooth([(-40, -40), (520, -40), (470, 40), (330, 40), (230, 110), (150, 240), (80, 380),
                       (-40, 430)], **S("#3a2418")))
    out.append(ellipse(292, 120, 48, 70, 14, **S(SKIN)))
    out.append(smooth([(284, 76), (318, 98), (318, 152), (294, 170)], closed=False, fill="none",
                      stroke=P.shade(SKIN, 0.3), sw=DW))
    out.append(circle(286, 196, 10, **S(P.GOLD, sw=DW)))
    out.append(smooth([(-40, 740), (-40, 620), (300, 610), (620, 650), (940, 640), (940, 740)], **S(P.CHARCOAL)))
    out.append(_crease([(40, 640), (300, 628), (600, 664)]))
    return out


def hand():
    p = Pen()
    out = []
    fingers = [((560, 214), (690, 190), (808, 180), 70), ((570, 284), (720, 278), (850, 282), 74),
               ((570, 354), (716, 362), (836, 378), 72), ((556, 420), (672, 446), (770, 476), 64)]
    for a, b, c, w in fingers:
        out.append(p.limb([a, b, c], w, SKIN))
        out.append(ellipse(c[0] - 6, c[1], 19, 16, **S(LIGHT, sw=2)))
        out.append(line(b[0], b[1] - w * 0.3, b[0], b[1] + w * 0.3, stroke=P.shade(SKIN, 0.3), sw=2))
    out.append(p.limb([(300, 470), (430, 540), (540, 560)], 62, SKIN))
    out.append(ellipse(536, 560, 17, 13, **S(LIGHT, sw=2)))
    palm = [(-40, 250), (180, 236), (400, 186), (560, 174), (612, 250), (612, 450), (540, 488), (380, 506),
            (200, 490), (-40, 480)]
    out.append(smooth(palm, **S(SKIN)))
    for y in (228, 290, 352, 410):
        out.append(circle(582, y, 10, fill=LIGHT, op=0.55))
    out.append(_shade([(-40, 430), (300, 470), (560, 460), (540, 480), (380, 500), (-40, 486)]))
    for y in (250, 310, 370):
        out.append(_crease([(400, y), (480, y + 8), (540, y + 14)], sw=2))
    out.append(smooth([(-40, 200), (150, 206), (176, 360), (152, 530), (-40, 540)], **S(P.NAVY)))
    return out


def thigh():
    top = G.spline([(-40, 130), (300, 108), (600, 136), (940, 196)], closed=False)
    bot = G.spline([(-40, 606), (300, 600), (600, 580), (940, 540)], closed=False)
    out = [smooth(top + bot[::-1], **S(SKIN))]
    out.append(_shade([(-40, 520), (500, 530), (940, 480), (940, 540), (600, 580), (300, 600), (-40, 606)]))
    out.append(_light([(200, 160), (560, 160), (700, 200), (400, 200)]))
    out.append(_crease([(820, 300), (860, 380), (830, 460)]))
    out.append(smooth([(-40, 90), (120, 84), (170, 350), (140, 640), (-40, 650)], **S("#3d5a80")))
    for y in range(150, 600, 70):
        out.append(line(120 + (y - 350) ** 2 / 2500, y, 150 + (y - 350) ** 2 / 2600, y + 20, stroke=P.CREAM, sw=2))
    return out


def calf():
    top = G.spline([(-40, 200), (300, 190), (600, 220), (940, 262)], closed=False)
    bot = G.spline([(-40, 500), (200, 540), (450, 562), (700, 474), (940, 432)], closed=False)
    out = [smooth(top + bot[::-1], **S(SKIN))]
    out.append(_shade([(-40, 440), (300, 500), (600, 460), (940, 400), (940, 432), (700, 474), (450, 562),
                       (200, 540), (-40, 500)]))
    out.append(_light([(120, 220), (460, 214), (640, 240), (400, 246)]))
    out.append(_crease([(70, 260), (90, 340), (70, 420)]))
    sock = [(800, 240), (940, 250), (940, 450), (800, 470)]
    out.append(polygon(sock, **S(P.LIGHT_CREAM)))
    for x, col in ((826, P.RED), (856, P.TEAL)):
        out.append(polygon([(x, 242), (x + 14, 243), (x + 14, 466), (x, 468)], fill=col))
    return out


def ankle():
    skin = [(236, -40), (540, -40), (540, 280), (570, 400), (700, 456), (800, 490), (812, 640),
            (420, 664), (268, 648), (226, 540), (236, 300)]
    out = []
    for k, (x, y, r) in enumerate([(860, 560, 44), (840, 622, 30), (812, 650, 22)]):
        out.append(circle(x, y, r, **S(SKIN)))
    out.append(smooth(skin, **S(SKIN)))
    out.append(circle(440, 470, 34, fill=SHADOW, op=0.25))
    out.append(_crease([(410, 450), (440, 436), (470, 452)]))
    out.append(_shade([(226, 540), (268, 648), (420, 664), (880, 650), (860, 620), (420, 630), (290, 600)]))
    out.append(_light([(300, 60), (360, 60), (380, 300), (310, 300)]))
    out.append(ellipse(878, 546, 16, 12, -20, **S(LIGHT, sw=2)))
    out.append(smooth([(210, -40), (566, -40), (560, 60), (210, 70)], **S(P.NAVY)))
    out.append(line(214, 50, 562, 42, stroke=P.shade(P.NAVY, 0.3), sw=DW))
    return out


def cheek():
    out = [rect(-40, -40, 980, 780, **S(SKIN))]
    out.append(smooth([(-40, 740), (-40, 600), (200, 660), (500, 640), (700, 560), (760, 740)], fill=SHADOW, op=0.2))
    out.append(_crease([(60, 640), (340, 650), (640, 560)]))
    out.append(_light([(260, 300), (420, 280), (440, 380), (280, 400)]))
    out.append(circle(340, 460, 70, fill=P.BLUSH, op=0.22))
    out.append(smooth([(500, -40), (940, -40), (940, 470), (830, 330), (720, 210), (580, 130)], **S("#4a2c20")))
    out.append(smooth([(760, 220), (800, 360), (790, 470), (740, 520)], closed=False, fill="none", stroke="#4a2c20", sw=26))
    out.append(ellipse(730, 360, 54, 86, -10, **S(SKIN)))
    out.append(smooth([(720, 300), (756, 330), (750, 400), (724, 420)], closed=False, fill="none",
                      stroke=P.shade(SKIN, 0.3), sw=DW))
    # closed eye, relaxed during the session
    out.append(smooth([(100, 200), (190, 224), (280, 196)], closed=False, fill="none", stroke=P.OUTLINE, sw=OW + 1))
    for x in (130, 180, 230):
        out.append(line(x, 214, x - 8, 234, stroke=P.OUTLINE, sw=2))
    out.append(smooth([(90, 120), (190, 100), (300, 118)], closed=False, fill="none", stroke="#4a2c20", sw=12))
    return out


PARTS = {"arm": arm, "forearm": forearm, "shoulder": shoulder, "back": back, "chest": chest, "neck": neck,
         "hand": hand, "thigh": thigh, "calf": calf, "ankle": ankle, "cheek": cheek}


def close_up(name):
    return _backdrop(name) + PARTS[name]()


def camera_view(name):
    """The painting step's view: the same part, nearer and a touch turned,
    under the lamp."""
    inner = group(close_up(name), transform="translate(450 350) rotate(-4) scale(1.22) translate(-450 -350)")
    return [rect(0, 0, W, H, fill=P.DARK_TEAL), inner,
            ellipse(450, 330, 520, 360, fill=P.WHITE, op=0.06),
            ellipse(450, 330, 360, 250, fill=P.WHITE, op=0.05)]


# ---------------------------------------------------------------- sticker
STICKER = 360
PAPER = "#f7f3ea"
PAPER_EDGE = "#9aa6b8"


def _clip(poly, a, b, c):
    """Keep the part of poly where a*x + b*y <= c."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp, fq = a * p[0] + b * p[1] - c, a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp <= 0) != (fq <= 0):
            t = fp / (fp - fq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def sticker(peel=None):
    """The transfer sheet. peel in 0..1 folds it back from the bottom-right
    corner along a diagonal; 1 is nearly gone."""
    m = 20
    side = STICKER - 2 * m
    square = [(m, m), (m + side, m), (m + side, m + side), (m, m + side)]
    out = []
    if peel is None:
        out.append(rect(m + 6, m + 8, side, side, 18, fill=P.OUTLINE, op=0.12))
        out.append(rect(m, m, side, side, 18, fill=PAPER, op=0.55, stroke=PAPER_EDGE, sw=DW))
        out.append(rect(m + 14, m + 14, side - 28, side - 28, 10, fill="none", stroke=PAPER_EDGE, sw=2,
                        sop=0.5, stroke_dasharray="10 8"))
        out.append(polygon([(m + side - 56, m + side), (m + side, m + side - 56), (m + side - 10, m + side - 10)],
                           fill=P.WHITE, op=0.8, stroke=PAPER_EDGE, sw=2, lj="round"))
        return out
    square = G.rounded_rect(m, m, side, side, 18, n=5)
    total = 2 * (m + side)
    c = total - 40 - (total - 2 * m - 70) * peel      # fold line x + y = c
    flat = _clip(square, 1, 1, c)
    band = 120.0
    lifted = _clip(_clip(square, -1, -1, -c), 1, 1, c + band)
    lean = 0.75 - 0.35 * peel      # the flap stands up as it peels, so it looks narrower

    def mirror(p):
        x, y = c - p[1], c - p[0]
        d = (x + y - c) / 2.0          # signed distance along the fold normal (negative = onto the sheet)
        return (x - d * (1 - lean), y - d * (1 - lean))
    flap = [mirror(p) for p in lifted]
    lo, hi = m - 8, m + side + 8          # keep the curl inside the sprite
    for a_, b_, c_ in ((-1, 0, -lo), (0, -1, -lo), (1, 0, hi), (0, 1, hi)):
        if len(flap) >= 3:
            flap = _clip(flap, a_, b_, c_)
    if len(flat) >= 3:
        out.append(polygon([(x + 6, y + 8) for x, y in flat], fill=P.OUTLINE, op=0.10))
        out.append(polygon(flat, fill=PAPER, op=0.55, stroke=PAPER_EDGE, sw=DW, lj="round"))
    if len(flap) >= 3:
        out.append(polygon([(x + 10, y + 12) for x, y in flap], fill=P.OUTLINE, op=0.16))
        out.append(polygon(flap, fill=P.WHITE, op=0.92, stroke=PAPER_EDGE, sw=DW, lj="round"))
        # the roll along the crease
        ends = [p for p in lifted if abs(p[0] + p[1] - c) < 0.5]
        if len(ends) == 2:
            out.append(line(*ends[0], *ends[1], stroke=P.WHITE, sw=10, lc="round"))
            out.append(line(*ends[0], *ends[1], stroke=PAPER_EDGE, sw=2, lc="round"))
    return out
