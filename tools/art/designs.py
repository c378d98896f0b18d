"""The 24 tattoo designs as shape lists in painting-page pixels (512 x 512).

Each design is drawn three ways from the same list: the inked design, the
transfer stencil, and the painting page whose closed shapes bound the
regions the player colours in.  Shape keys besides the page format:
  "ink": True  -> solid ink in the inked design (eyes, noses, pupils)
  "c": n       -> colour index used when the studio posters show it painted
"""
import math

from . import geom as G

PAGE = 512
STROKE = 6
CATEGORIES = ["flowers", "animals", "script", "tribal", "skulls", "hearts"]


def C(cx, cy, r, **k):
    return dict(type="circle", cx=cx, cy=cy, r=r, **k)


def E(cx, cy, rx, ry, rot=0, **k):
    return dict(type="ellipse", cx=cx, cy=cy, rx=rx, ry=ry, rotation=rot, **k)


def PG(pts, **k):
    return dict(type="polygon", points=[list(p) for p in pts], **k)


def PL(pts, **k):
    return dict(type="polyline", points=[list(p) for p in pts], **k)


def LN(x1, y1, x2, y2, **k):
    return dict(type="line", x1=x1, y1=y1, x2=x2, y2=y2, **k)


# ------------------------------------------------------------------ flowers
def rose():
    c = (256, 226)
    sh = [PG(G.scallop(*c, 160, 5, 40, rot=-18), c=0),
          PG(G.scallop(*c, 108, 5, 30, rot=18), c=1),
          PG(G.scallop(*c, 64, 5, 18, rot=-18), c=0),
          C(*c, 26, c=2)]
    for side in (-1, 1):
        base = (256 + side * 96, 360)
        tip = (256 + side * 200, 462)
        leaf = G.petal(base, tip, 46, n=12, skew=0.2 * side)
        sh.append(PG(leaf, c=3))
        sh.append(LN(base[0] + side * 26, base[1] + 22, tip[0] - side * 30, tip[1] - 28))
    return sh, ["#c81d25", "#e85d75", "#8c1c2b", "#3a7d44", "#6fbf73", "#f4d35e"]


def daisy():
    c = (256, 214)
    sh = []
    for k in range(12):
        ang = -90 + 30 * k
        if k == 6:          # gap at the bottom for the stem
            continue
        sh.append(PG(G.petal_on_circle(c, 50, ang, 10, 122, 24, n=10, round_tip=True), c=0))
    sh.append(C(*c, 50, c=2))
    sh.append(C(*c, 22, c=3))
    stem_l = G.bez2((245, 259), (236, 380), (246, 500), 10)
    stem_r = G.bez2((267, 500), (257, 380), (267, 259), 10)
    sh.append(PG(stem_l + stem_r, c=4))
    sh.append(PG(G.petal((244, 440), (120, 392), 34, n=10, skew=0.3), c=5))
    sh.append(PG(G.petal((256, 470), (390, 430), 34, n=10, skew=-0.3), c=5))
    return sh, ["#ffffff", "#f7d1cd", "#f4d35e", "#f29e4c", "#3a7d44", "#88c070"]


def tulip():
    left_tip, mid_tip, right_tip = (164, 130), (256, 96), (348, 130)
    bottom = (256, 330)
    lside = G.bez3(bottom, (176, 320), (150, 230), left_tip, 12)
    v1 = G.bez2(left_tip, (206, 170), (222, 196), 6)
    v2 = G.bez2((222, 196), (238, 140), mid_tip, 6)
    v3 = G.bez2(mid_tip, (274, 140), (290, 196), 6)
    v4 = G.bez2((290, 196), (306, 170), right_tip, 6)
    rside = G.bez3(right_tip, (362, 230), (336, 320), bottom, 12)
    cup = lside + v1[1:] + v2[1:] + v3[1:] + v4[1:] + rside[1:-1]
    sh = [PG(cup, c=0)]
    sh.append(PL(G.bez2((222, 196), (214, 270), bottom, 10), c=1))
    sh.append(PL(G.bez2((290, 196), (298, 270), bottom, 10)))
    sl = G.bez2((246, 331), (242, 420), (248, 500), 8)
    sr = G.bez2((268, 500), (262, 420), (266, 331), 8)
    sh.append(PG(sl + sr, c=3))
    sh.append(PG(G.petal((250, 492), (128, 300), 40, n=12, skew=0.5), c=4))
    sh.append(PG(G.petal((266, 492), (392, 336), 36, n=12, skew=-0.5), c=4))
    return sh, ["#e63946", "#ff8fa3", "#ffd166", "#2d6a4f", "#74c69d", "#9b5de5"]


def lotus():
    c = (256, 318)
    sh = []
    sh.append(E(256, 388, 200, 44, c=5))
    for ang, ln, w in ((-160, 110, 34), (-20, 110, 34), (-126, 150, 42), (-54, 150, 42)):
        sh.append(PG(G.petal_on_circle(c, 44, ang, 13, ln, w, n=12), c=0))
    mid = G.petal_on_circle(c, 44, -90, 14, 180, 50, n=12)
    sh.append(PG(mid, c=1))
    tip = mid[len(mid) // 2]
    sh.append(PL([(256, 274), (256, 220), tip]))
    sh.append(C(*c, 44, c=2))
    for x, y, r in ((112, 460, 11), (396, 472, 13), (426, 440, 10)):
        sh.append(C(x, y, r, c=3))
    return sh, ["#ff99c8", "#fcf6bd", "#d0f4de", "#a9def9", "#e4c1f9", "#2a9d8f"]


# ------------------------------------------------------------------ animals
def swallow():
    body = G.petal((120, 248), (360, 300), 64, n=14, skew=0.15, bulge=0.3)
    sh = []
    up = G.bez3((214, 246), (236, 140), (330, 70), (470, 40), 12) + \
        G.bez3((470, 40), (380, 110), (320, 180), (296, 262), 12)[1:]
    sh.append(PG(up, c=1))
    low = G.bez3((250, 280), (236, 360), (260, 420), (330, 470), 10) + \
        G.bez3((330, 470), (318, 400), (320, 350), (322, 286), 10)[1:]
    sh.append(PG(low, c=1))
    sh.append(PG(body, c=0))
    tail = [(340, 286), (470, 250), (402, 300), (490, 350), (346, 318)]
    sh.append(PG(tail, c=0))
    sh.append(C(166, 236, 44, c=2))
    a1, a2 = G.polar((166, 236), 44, 160), G.polar((166, 236), 44, 200)
    sh.append(PG([a1, (80, 232), a2], c=4))
    sh.append(C(152, 226, 9, ink=True))
    return sh, ["#1d3557", "#457b9d", "#e63946", "#f1faee", "#f4a261", "#a8dadc"]


def cat():
    cx, cy, rx, ry = 256, 296, 156, 128
    sh = []
    for side in (-1, 1):
        a0, a1 = (200, 246) if side < 0 else (294, 340)
        arc = [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
               for a in range(a0, a1 + 1, 4)]
        tip = (256 + side * 128, 96)
        sh.append(PG(arc + [tip], c=0))
        inner = [(256 + side * 120, 196), (256 + side * 124, 132), (256 + side * 70, 188)]
        sh.append(PG(inner, c=4))
    sh.append(E(cx, cy, rx, ry, c=0))
    sh.append(E(256, 368, 70, 44, c=2))
    for side in (-1, 1):
        ex = 256 + side * 60
        sh.append(E(ex, 276, 34, 38, side * 8, c=3))
        sh.append(E(ex, 276, 9, 26, 0, ink=True))
    sh.append(PG([(236, 336), (276, 336), (256, 356)], ink=True))
    sh.append(PL([(222, 372), (240, 380), (256, 364), (272, 380), (290, 372)]))
    for side in (-1, 1):
        for dy, dx2, dy2 in ((0, 170, -14), (16, 172, 18)):
            sh.append(LN(256 + side * 100, 350 + dy, 256 + side * (100 + dx2 * 0.8), 350 + dy + dy2))
    for dx in (-22, 0, 22):
        sh.append(LN(256 + dx, 176, 256 + dx * 1.2, 214))
    return sh, ["#f4a261", "#e76f51", "#ffd6a5", "#9ad1d4", "#ffafcc", "#264653"]


def koi():
    centre = G.bez3((120, 178), (270, 110), (390, 220), (324, 376), 24)
    n = len(centre)
    widths = [12 + 58 * math.sin(math.pi * min(1.0, (i / (n - 1) + 0.22) / 1.22)) for i in range(n)]
    _, belly, back = G.ribbon(centre, widths)      # belly on the inside of the bend
    hx, hy = centre[0]
    travel = math.degrees(math.atan2(hy - centre[1][1], hx - centre[1][0]))
    # round snout from the back side, ahead of the head, to the belly side
    cap = [G.polar((hx, hy), widths[0], travel + a) for a in range(-80, 81, 20)]
    body = belly + back[::-1] + cap[::-1]
    end = centre[-1]
    sh = [PG(G.petal(end, (196, 486), 56, n=12, skew=0.35), c=0),
          PG(G.petal(end, (392, 482), 48, n=12, skew=-0.4), c=0),
          PG(G.petal(G.polar(back[8], -5, math.degrees(math.atan2(back[8][1] - centre[8][1],
                                                                  back[8][0] - centre[8][0]))),
                     G.polar(back[8], 70, math.degrees(math.atan2(back[8][1] - centre[8][1],
                                                                           back[8][0] - centre[8][0])) - 20),
                     34, n=10), c=1),
          PG(G.petal(belly[6], (196, 290), 22, n=8, skew=-0.2), c=1),
          PG(body, c=3)]
    sh.append(PL([back[4], G.polar(centre[4], 10, travel), belly[4]]))
    for i, r in ((10, 0.55), (17, 0.5)):
        cx, cy = centre[i]
        w = widths[i] * r
        sh.append(PG(G.spline([(cx - w, cy - w * 0.4), (cx - w * 0.2, cy - w), (cx + w, cy - w * 0.5),
                               (cx + w * 0.8, cy + w * 0.6), (cx - w * 0.3, cy + w * 0.9)], n=6), c=2))
    ex, ey = G.polar(centre[1], widths[1] * 0.3, travel + 90)
    sh.append(C(ex, ey, 10, ink=True))
    mouth = G.polar((hx, hy), widths[0], travel)
    for turn in (-1, 1):
        m = G.polar(mouth, 6, travel + 90 * turn)
        sh.append(PL([m, G.polar(m, 26, travel + 40 * turn), G.polar(m, 40, travel + 90 * turn)]))
    for x, y, r in ((70, 74, 16), (112, 40, 10), (440, 400, 14), (460, 352, 9)):
        sh.append(C(x, y, r, c=5))
    return sh, ["#f77f00", "#fcbf49", "#d62828", "#eae2b7", "#003049", "#8ecae6"]


def butterfly():
    sh = []
    for side in (-1, 1):
        def X(x):
            return 256 + side * x
        def edge(y):
            return X(16 * math.sqrt(max(0.0, 1 - ((y - 280) / 118.0) ** 2)) + 2.5)
        inner_up = [(edge(y), y) for y in range(262, 190, -12)]
        upper = G.spline([(X(60), 120), (X(150), 56), (X(228), 70), (X(236), 150),
                          (X(180), 236), (X(80), 262)], closed=False, n=8)
        upper = upper + inner_up
        inner_lo = [(edge(y), y) for y in range(274, 370, 12)]
        lower = G.spline([(X(90), 282), (X(170), 320), (X(184), 400), (X(120), 448),
                          (X(60), 420), (X(24), 372)], closed=False, n=8)
        lower = lower + inner_lo[::-1]
        sh.append(PG(upper, c=0))
        sh.append(PG(lower, c=1))
        sh.append(C(X(150), 132, 30, c=2))
        sh.append(C(X(92), 200, 18, c=3))
        sh.append(E(X(118), 372, 28, 40, side * -20, c=4))
        ant = G.bez2((X(6), 150), (X(30), 80), (X(80), 56), 8)
        sh.append(PL(ant))
        sh.append(C(X(90), 51, 10, ink=True))
    sh.append(E(256, 280, 16, 118, c=5))
    sh.append(C(256, 152, 18, c=5))
    return sh, ["#9b5de5", "#f15bb5", "#fee440", "#00bbf9", "#00f5d4", "#3a0ca3"]


# ------------------------------------------------------------------ script
def _stadium(x, y, w, h):
    return G.rounded_rect(x, y, w, h, min(w, h) / 2 - 0.01, n=8)


LETTERS = {
    "L": (60, [[(0, 0), (22, 0), (22, 68), (60, 68), (60, 90), (0, 90)]]),
    "O": (62, [_stadium(0, 0, 62, 90), _stadium(21, 21, 20, 48)]),
    "V": (64, [[(0, 0), (22, 0), (32, 56), (42, 0), (64, 0), (44, 90), (20, 90)]]),
    "E": (58, [[(0, 0), (58, 0), (58, 20), (22, 20), (22, 35), (50, 35), (50, 55), (22, 55),
                (22, 70), (58, 70), (58, 90), (0, 90)]]),
    "M": (76, [[(0, 90), (0, 0), (22, 0), (38, 34), (54, 0), (76, 0), (76, 90), (55, 90),
                (55, 44), (38, 74), (21, 44), (21, 90)]]),
    "H": (64, [[(0, 0), (22, 0), (22, 34), (42, 34), (42, 0), (64, 0), (64, 90), (42, 90),
                (42, 56), (22, 56), (22, 90), (0, 90)]]),
    "P": (64, [[(0, 0), (34, 0)] + G.arc_pts((34, 30), 30, -90, 90, 10)[1:] +
               [(22, 60), (22, 90), (0, 90)],
               [(22, 19), (33, 19)] + G.arc_pts((33, 30), 11, -90, 90, 6)[1:] + [(22, 41)]]),
    "#": (66, [G.heart(33, 47, 66, 84, n=48)]),   # a heart standing in for a letter
}


def word(text, cx, cy, s, gap=10, slant=0.18, arc=0.0):
    """Block letters for text centred on (cx, cy), scaled s, slanted; arc bows the baseline."""
    total = sum(LETTERS[ch][0] for ch in text) + gap * (len(text) - 1)
    x = cx - total * s / 2
    out = []
    half = total * s / 2
    for ch in text:
        w, polys = LETTERS[ch]
        lx = x + w * s / 2
        bow = arc * (1 - ((lx - cx) / half) ** 2) if half else 0
        for poly in polys:
            pts = [(x + px * s, cy - 45 * s + py * s - bow) for px, py in poly]
            pts = G.shear(pts, slant, cy)
            out.append(pts)
        x += (w + gap) * s
    return out


def script_love():
    sh = []
    top = G.bez2((60, 196), (256, 150), (452, 196), 16)
    bot = G.bez2((452, 336), (256, 290), (60, 336), 16)
    for side in (-1, 1):
        x0 = 256 + side * 190
        tail = [(x0 - side * 16, 246), (x0 + side * 48, 256), (x0 + side * 26, 298),
                (x0 + side * 50, 346), (x0 - side * 16, 336)]
        sh.append(PG(tail, c=1))
    sh.append(PG(top + bot, c=3))
    for pts in word("LOVE", 256, 262, 1.2, arc=18):
        sh.append(PG(pts, c=0))
    sh.append(PG(G.heart(256, 98, 72), c=0))
    for x, y in ((176, 116), (336, 116)):
        sh.append(PG(G.star(x, y, 20, 9, 4, rot=0), c=2))
    return sh, ["#d62828", "#f77f00", "#fcbf49", "#eae2b7", "#2a9d8f", "#264653"]


def script_mom():
    sh = [PG(G.heart(256, 250, 400, 370), c=0)]
    for side in (-1, 1):
        x0 = 256 + side * 206
        tail = [(x0 - side * 20, 250), (x0 + side * 32, 262), (x0 + side * 12, 294),
                (x0 + side * 34, 336), (x0 - side * 20, 324)]
        sh.append(PG(tail, c=4))
    band = G.bez2((40, 222), (256, 200), (472, 222), 14) + G.bez2((472, 318), (256, 296), (40, 318), 14)
    sh.append(PG(band, c=3))
    for pts in word("MOM", 256, 262, 0.86, arc=10):
        sh.append(PG(pts, c=5))
    return sh, ["#e63946", "#ffb4a2", "#fcbf49", "#f1faee", "#457b9d", "#1d3557"]


def script_hope():
    sh = [PG(G.star(256, 130, 84, 36, 5), c=1),
          PG(G.star(104, 150, 30, 13, 4, rot=0), c=2),
          PG(G.star(408, 150, 30, 13, 4, rot=0), c=2)]
    for pts in word("HOPE", 256, 300, 1.22, arc=0):
        sh.append(PG(pts, c=0))
    swash = G.crescent((70, 402), (446, 384), (250, 466), (250, 424), 16)
    sh.append(PG(swash, c=3))
    return sh, ["#2a9d8f", "#e9c46a", "#f4a261", "#e76f51", "#264653", "#f1faee"]


def script_home():
    roof = [(52, 214), (256, 72), (460, 214), (460, 250), (256, 110), (52, 250)]
    sh = [PG([(344, 92), (382, 92), (382, 158), (344, 132)], c=4), PG(roof, c=0)]
    for ch_pts in word("H#ME", 256, 322, 1.16, slant=0.14):
        sh.append(PG(ch_pts, c=2))
    sh.append(PG(G.rounded_rect(86, 412, 340, 30, 15, n=6), c=3))
    return sh, ["#e63946", "#f4a261", "#2a9d8f", "#e9c46a", "#6d597a", "#fefae0"]


# ------------------------------------------------------------------ tribal
def tribal_sun():
    c = (256, 256)
    sh = []
    for k in range(12):
        ang = -90 + 30 * k
        L = 160 if k % 2 == 0 else 104
        h = 12
        b1 = G.polar(c, 61, ang - h)
        b2 = G.polar(c, 61, ang + h)
        tip = G.polar(c, 62 + L, ang + 14)
        c1 = G.polar(c, 62 + L * 0.55, ang - h * 0.6)
        c2 = G.polar(c, 62 + L * 0.45, ang + h * 1.9)
        sh.append(PG(G.bez2(b1, c1, tip, 10) + G.bez2(tip, c2, b2, 10)[1:], c=k % 2))
    sh.append(C(*c, 62, c=2))
    sh.append(C(*c, 30, c=3))
    return sh, ["#1b1b1e", "#f77f00", "#fcbf49", "#d62828", "#3a0ca3", "#f1faee"]


def tribal_band():
    sh = [PG([(16, 140), (496, 140), (496, 162), (16, 162)], c=0),
          PG([(16, 350), (496, 350), (496, 372), (16, 372)], c=0)]
    xs = list(range(24, 489, 8))
    centre = [(x, 256 + 42 * math.sin(2 * math.pi * (x - 16) / 160.0)) for x in xs]
    wave, _, _ = G.ribbon(centre, [15] * len(centre))
    sh.append(PG(wave, c=1))
    for k in range(3):
        # the wave sits lowest at x = 56 + 160k and highest at x = 136 + 160k
        xd = 56 + 160 * k
        sh.append(PG(G.bez2((xd - 44, 162), (xd - 10, 186), (xd + 8, 250), 10) +
                     G.bez2((xd + 8, 250), (xd + 10, 196), (xd + 26, 162), 10)[1:-1], c=2))
        xu = 136 + 160 * k
        sh.append(PG(G.bez2((xu + 44, 350), (xu + 10, 326), (xu - 8, 262), 10) +
                     G.bez2((xu - 8, 262), (xu - 10, 316), (xu - 26, 350), 10)[1:-1], c=2))
    return sh, ["#1b1b1e", "#2a9d8f", "#264653", "#e9c46a", "#b5179e", "#f1faee"]


def tribal_compass():
    c = (256, 256)
    pts = []
    for k in range(16):
        ang = -90 + 22.5 * k
        if k % 4 == 0:
            r = 226
        elif k % 2 == 0:
            r = 140
        else:
            r = 58
        pts.append(G.polar(c, r, ang))
    sh = [PG(pts, c=0)]
    sh.append(C(*c, 84, c=1))
    sh.append(C(*c, 28, c=3))
    for k in range(8):
        ang = -67.5 + 45 * k
        sh.append(PG(G.petal(G.polar(c, 132, ang), G.polar(c, 206, ang), 28, n=8), c=2))
    return sh, ["#1b1b1e", "#e9c46a", "#2a9d8f", "#e76f51", "#8ecae6", "#f1faee"]


def tribal_wings():
    sh = [PG([(256, 170), (298, 262), (256, 420), (214, 262)], c=0),
          PG([(256, 236), (272, 266), (256, 330), (240, 266)], c=1)]
    blades = [((196, 252), (40, 96), (100, 226), (148, 170)),
              ((196, 300), (26, 232), (96, 318), (124, 258)),
              ((206, 346), (60, 370), (120, 392), (140, 334)),
              ((226, 392), (130, 470), (190, 454), (184, 414))]
    for p0, p1, outer, inner in blades:
        for side in (-1, 1):
            def F(p):
                return (256 + side * (p[0] - 256), p[1])
            sh.append(PG(G.crescent(F(p0), F(p1), F(outer), F(inner), 12), c=2))
    return sh, ["#1b1b1e", "#d62828", "#264653", "#2a9d8f", "#f4a261", "#f1faee"]


# ------------------------------------------------------------------ skulls
def _skull_outline(cx=256, cy=236, s=1.0):
    raw = [(0, -166), (100, -140), (148, -56), (140, 32), (96, 82), (88, 136), (44, 164),
           (0, 168), (-44, 164), (-88, 136), (-96, 82), (-140, 32), (-148, -56), (-100, -140)]
    return G.spline([(cx + x * s, cy + y * s) for x, y in raw], n=6)


def _teeth(cx, top, w, h, n):
    sh = [PG(G.rounded_rect(cx - w / 2, top, w, h, 10, n=4), c=0)]
    step = w / n
    for i in range(1, n):
        x = cx - w / 2 + step * i
        sh.append(LN(x, top, x, top + h))
    return sh


def skull():
    sh = [PG(_skull_outline(), c=0)]
    for side in (-1, 1):
        sh.append(E(256 + side * 54, 236, 42, 36, side * 12, ink=True, c=2))
    sh.append(PG([(256, 282), (280, 326), (232, 326)], ink=True, c=2))
    sh += _teeth(256, 344, 128, 44, 6)
    sh.append(PL([(256, 70), (246, 96), (262, 112), (252, 138)]))
    return sh, ["#f1faee", "#d9d9d9", "#1d1d1d", "#e63946", "#457b9d", "#f4a261"]


def _bone(c, half, w, knob, ang):
    L = half
    k = knob * 0.8
    end = G.arc_pts((L, -k), knob, 200, 360, 8) + [(L + knob * 0.55, 0)] + G.arc_pts((L, k), knob, 0, 160, 8)
    pts = end + [(-x, -y) for x, y in end]
    pts = [(c[0] + x, c[1] + y) for x, y in pts]
    return G.rotate(pts, ang, c)


def crossbones():
    sh = []
    for sign in (-1, 1):
        sh.append(PG(_bone((256, 382), 146, 14, 22, 28 * sign), c=1))
    sh.append(PG(_skull_outline(256, 186, 0.72), c=0))
    for side in (-1, 1):
        sh.append(E(256 + side * 39, 186, 30, 26, side * 12, ink=True, c=2))
    sh.append(PG([(256, 220), (274, 250), (238, 250)], ink=True, c=2))
    sh += _teeth(256, 186 + 108 * 0.72, 80, 32, 4)
    return sh, ["#f1faee", "#eae2b7", "#1d1d1d", "#e63946", "#2a9d8f", "#f4a261"]


def sugar_skull():
    sh = [PG(_skull_outline(), c=0)]
    for side in (-1, 1):
        ec = (256 + side * 58, 238)
        for k in range(8):
            sh.append(PG(G.petal_on_circle(ec, 32, 22.5 + 45 * k, 14, 17, 13, n=6, round_tip=True), c=3))
        sh.append(C(*ec, 32, c=1))
        sh.append(C(*ec, 12, ink=True))
    fc = (256, 126)
    for k in range(6):
        sh.append(PG(G.petal_on_circle(fc, 16, -90 + 60 * k, 22, 28, 16, n=6, round_tip=True), c=4))
    sh.append(C(*fc, 16, c=2))
    sh.append(PG(G.heart(256, 304, 40, 36)[::-1], c=3))
    sh.append(LN(184, 366, 328, 366))
    for x in range(196, 326, 18):
        sh.append(LN(x, 354, x, 378))
    for x in (180, 332):
        sh.append(C(x, 316, 11, c=4))
    return sh, ["#f1faee", "#00bbf9", "#fee440", "#f15bb5", "#9b5de5", "#1d1d1d"]


def heart_eyes():
    sh = [PG(_skull_outline(256, 250), c=0)]
    for side in (-1, 1):
        sh.append(PG(G.heart(256 + side * 56, 252, 80, 72), c=1))
    sh.append(PG([(256, 298), (276, 336), (236, 336)], ink=True))
    sh += _teeth(256, 356, 120, 40, 6)
    knot = (344, 96)
    sh.append(PG([(knot[0] - 19, knot[1]), (276, 52), (282, 138)], c=2))
    sh.append(PG([(knot[0] + 19, knot[1]), (412, 52), (406, 138)], c=2))
    sh.append(C(*knot, 16, c=3))
    return sh, ["#f1faee", "#e63946", "#ff8fab", "#c9184a", "#1d1d1d", "#ffd166"]


# ------------------------------------------------------------------ hearts
def heart_banner():
    sh = [PG(G.heart(256, 226, 372, 340), c=0)]
    sh.append(PG(G.crescent((150, 136), (118, 236), (112, 150), (136, 186), 10), c=2))
    for side in (-1, 1):
        x0 = 256 + side * 200
        y0 = 316 - side * 24
        tail = [(x0 - side * 16, y0 - 18), (x0 + side * 40, y0 - 8), (x0 + side * 22, y0 + 24),
                (x0 + side * 44, y0 + 62), (x0 - side * 16, y0 + 52)]
        sh.append(PG(tail, c=4))
    band = G.bez2((56, 300), (256, 270), (456, 252), 14) + G.bez2((456, 332), (256, 350), (56, 380), 14)
    sh.append(PG(band, c=3))
    return sh, ["#e63946", "#ff4d6d", "#ffb3c1", "#f1faee", "#2a9d8f", "#fcbf49"]


def winged_heart():
    sh = []
    for side in (-1, 1):
        def F(p):
            return (256 + side * (p[0] - 256), p[1])
        top = G.bez2((196, 222), (110, 110), (22, 98), 12)
        anchors = [(22, 98), (30, 170), (56, 232), (98, 278), (186, 300)]
        lower = []
        for a, b in zip(anchors, anchors[1:]):
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            dx, dy = b[0] - a[0], b[1] - a[1]
            L = math.hypot(dx, dy)
            ctrl = (mx - dy / L * 26, my + dx / L * 26)
            lower += G.bez2(a, ctrl, b, 8)[1:]
        wing = top + lower
        sh.append(PG([F(p) for p in wing], c=3))
        for k, a in enumerate(anchors[1:4]):
            target = top[3 + 3 * k]
            sh.append(PL([F(a), F(target)]))
    sh.append(PG(G.heart(256, 276, 210, 196), c=0))
    sh.append(PG(G.crescent((206, 214), (186, 270), (180, 222), (198, 240), 8), c=2))
    return sh, ["#e63946", "#ff4d6d", "#ffb3c1", "#f1faee", "#a8dadc", "#fcbf49"]


def dagger_heart():
    sh = [PG(G.heart(256, 250, 330, 300), c=0)]
    ang = 48.0
    c = (256, 250)

    def R(pts):
        return G.rotate(G.translate(pts, *c), ang, c)
    # the dagger along the x axis, then turned; blade points to the lower left
    blade = R([(-220, 0), (10, -18), (40, -18), (40, 18), (10, 18)])
    sh.append(PG(blade, c=3))
    sh.append(PG(R([(40, -46), (58, -46), (58, 46), (40, 46)]), c=5))
    sh.append(PG(R([(58, -14), (150, -14), (150, 14), (58, 14)]), c=4))
    sh.append(C(*R([(168, 0)])[0], 20, c=5))
    for x, y, s in ((300, 430, 1.0), (340, 472, 0.7)):
        sh.append(PG(G.petal((x, y + 22 * s), (x, y - 28 * s), 24 * s, n=8, bulge=0.25), c=1))
    return sh, ["#e63946", "#9d0208", "#ffb3c1", "#d9d9d9", "#6f4518", "#fcbf49"]


def flaming_heart():
    c = (256, 316)
    sh = []
    for ang in range(-170, 0, 20):
        a, b = G.polar(c, 188, ang), G.polar(c, 240, ang)
        sh.append(LN(a[0], a[1], b[0], b[1]))
    sh.append(PG(G.petal((224, 200), (172, 92), 32, n=10, skew=0.3), c=2))
    sh.append(PG(G.petal((288, 200), (340, 92), 32, n=10, skew=-0.3), c=2))
    sh.append(PG(G.petal((256, 228), (256, 56), 48, n=12), c=1))
    sh.append(PG(G.heart(256, 320, 300, 276), c=0))
    sh.append(PG(G.rounded_rect(136, 300, 240, 40, 20, n=6), c=3))
    return sh, ["#d62828", "#f77f00", "#fcbf49", "#2a9d8f", "#ffb3c1", "#6a040f"]


DESIGNS = {
    "flowers": [rose, daisy, tulip, lotus],
    "animals": [swallow, cat, koi, butterfly],
    "script": [script_love, script_mom, script_hope, script_home],
    "tribal": [tribal_sun, tribal_band, tribal_compass, tribal_wings],
    "skulls": [skull, crossbones, sugar_skull, heart_eyes],
    "hearts": [heart_banner, winged_heart, dagger_heart, flaming_heart],
}


def all_designs():
    """[(tattoo id, name, shapes, colours)] in tattoo-id order."""
    out = []
    for ci, cat in enumerate(CATEGORIES):
        for i, fn in enumerate(DESIGNS[cat]):
            shapes, colours = fn()
            out.append((ci * 4 + i, "%s_%d" % (cat, i), shapes, colours))
    return out


def _r(v):
    r = round(v, 1)
    return int(r) if r == int(r) else r


def page_json(name, shapes, colours):
    """The painting page: only the page-format keys, coordinates rounded."""
    out = []
    for s in shapes:
        t = s["type"]
        if t in ("polygon", "polyline"):
            out.append({"type": t, "points": [[_r(x), _r(y)] for x, y in s["points"]]})
        else:
            keys = {"circle": ("cx", "cy", "r"), "ellipse": ("cx", "cy", "rx", "ry", "rotation"),
                    "line": ("x1", "y1", "x2", "y2")}[t]
            d = {"type": t}
            for k in keys:
                d[k] = _r(s[k])
            out.append(d)
    return {"name": name, "width": PAGE, "height": PAGE, "stroke": STROKE,
            "background": "#ffffff", "shapes": out, "colours": {"suggested": colours}}
