"""People: the five walk-in customer kinds, the studio staff and portraits.

Everything is drawn in a figure's own local space (x = 0 is the body centre,
y grows downwards, feet on y = 550 for a standing figure) through a Pen, so
the same body code serves sprites of different sizes while outlines keep
their width.
"""
import math

from . import palette as P
from .svg import DW, Pen, style, rot

S = style


# ---------------------------------------------------------------- looks
# Five walk-in customers that read apart at a glance: hair shape, skin,
# clothes colour and silhouette all change.
KINDS = [
    dict(skin=P.SKIN[0], hair="#6b3e22", hair_style="short", shirt=P.TEAL,
         sleeves="short", legs="pants", pants="#3d5a80", shoes="#f1ece2",
         build=1.0, collar="round"),
    dict(skin=P.SKIN[4], hair="#1d1512", hair_style="afro", shirt=P.MUSTARD,
         inner="#f1ece2", sleeves="long", legs="pants", pants="#3a3a44",
         shoes="#8c2a33", build=1.06, collar="open"),
    dict(skin=P.SKIN[2], hair="#b2452c", hair_style="long", shirt=P.LEAF,
         sleeves="short", legs="dress", pants=P.LEAF, shoes="#5a3422",
         boots=True, build=0.92, collar="round"),
    dict(skin=P.SKIN[1], hair="#a9582e", hair_style="bald", beard=True,
         shirt=P.RED, vest="#2b2624", sleeves="short", legs="pants",
         pants="#6b4a34", shoes="#2b2320", build=1.16, collar="round",
         arm_ink=True),
    dict(skin=P.SKIN[3], hair=P.PINK, hair_style="bun", shirt=P.PLUM,
         sleeves="long", legs="pants", pants="#25212b", shoes=P.CREAM,
         build=0.95, glasses=True, collar="hood"),
]

# The studio staff.
ATTENDANT = dict(skin=P.SKIN[1], hair="#2b1d18", hair_style="quiff", beard=True,
                 shirt=P.CHARCOAL, sleeves="short", legs="pants", pants="#3b3030",
                 shoes="#1f1a19", build=1.05, collar="round", apron=P.BROWN,
                 arm_ink=True)
ARTIST = dict(skin=P.SKIN[2], hair=P.LIGHT_TEAL, hair_style="ponytail",
              shirt=P.DEEP_RED, sleeves="short", legs="pants", pants="#2b2b33",
              shoes=P.CREAM, build=0.95, collar="round", arm_ink=True,
              earrings=True)

def _c(look, key, default=None):
    return look.get(key, default)


# ---------------------------------------------------------------- heads
# How a face reads: calm, then three steps of pain as the needle climbs, and
# the smile of a customer who loves the result.
MOODS = ("calm", "wince", "grimace", "agony", "smile")


def head_front(pen, look, big=False, mood="calm"):
    """Head seen from the front, centred on the pen origin (rx 48, ry 56)."""
    hair, skin = look["hair"], look["skin"]
    hs = look["hair_style"]
    out = []
    # hair behind the head
    if hs == "long":
        out.append(pen.path([("M", -50, -24), ("C", -62, 30, -70, 84, -60, 116),
                             ("Q", 0, 128, 60, 116), ("C", 70, 84, 62, 30, 50, -24), ("Z",)],
                            **S(hair)))
    elif hs == "afro":
        for a in range(150, 400, 25):
            r = math.radians(a)
            out.append(pen.circle(52 * math.cos(r), -12 + 48 * math.sin(r), 24, **S(hair)))
    elif hs == "bun":
        out.append(pen.circle(0, -64, 22, **S(hair)))
    elif hs == "ponytail":
        out.append(pen.path([("M", 30, -40), ("C", 78, -40, 84, 30, 66, 96),
                             ("C", 60, 60, 56, 10, 34, -10), ("Z",)], **S(hair)))
    # ears
    for sx in (-1, 1):
        out.append(pen.ellipse(sx * 47, 8, 10, 14, **S(skin)))
        if _c(look, "earrings"):
            out.append(pen.circle(sx * 49, 26, 5, **S(P.GOLD, sw=DW)))
    # face
    out.append(pen.ellipse(0, 0, 48, 56, **S(skin)))
    if _c(look, "beard"):
        beard = _c(look, "beard_col", hair)
        out.append(pen.path([("M", -47, 4), ("C", -46, 52, -22, 76, 0, 76),
                             ("C", 22, 76, 46, 52, 47, 4),
                             ("C", 40, 26, 28, 30, 16, 28), ("C", 8, 22, -8, 22, -16, 28),
                             ("C", -28, 30, -40, 26, -47, 4), ("Z",)], **S(beard)))
    # cheeks
    for sx in (-1, 1):
        out.append(pen.circle(sx * 29, 22, 7.5, **S(P.BLUSH, stroke=None, op=0.4)))
    # eyes and brows
    brow = P.shade(hair, 0.35) if hs != "bald" else P.shade(_c(look, "beard_col", hair), 0.2)
    for sx in (-1, 1):
        if mood in ("calm", "wince"):
            out.append(pen.ellipse(sx * 17, 4, 5.5, 7.5 if mood == "calm" else 4.5, **S(P.OUTLINE, stroke=None)))
            out.append(pen.circle(sx * 17 + 2, 1, 2.2 if big else 1.8, **S(P.WHITE, stroke=None)))
        elif mood == "grimace":   # squeezed: > <
            out.append(pen.path([("M", sx * 10, -2), ("L", sx * 22, 4), ("L", sx * 10, 9)], **S(stroke=P.OUTLINE, sw=DW + 1)))
        elif mood == "agony":     # shut tight
            out.append(pen.path([("M", sx * 9, 6), ("Q", sx * 17, -2, sx * 25, 6)], **S(stroke=P.OUTLINE, sw=DW + 1)))
        else:                     # smiling eyes
            out.append(pen.path([("M", sx * 10, 6), ("Q", sx * 17, -4, sx * 24, 6)], **S(stroke=P.OUTLINE, sw=DW + 1)))
        lift = {"calm": 0, "wince": 4, "grimace": 8, "agony": 11, "smile": -2}[mood]
        out.append(pen.line(sx * 9, -13 - lift, sx * 25, -15 + lift * 0.4, stroke=brow, sw=DW + 1))
    if mood == "agony":   # a bead of sweat
        out.append(pen.path([("M", 38, -30), ("Q", 30, -16, 38, -12), ("Q", 46, -16, 38, -30), ("Z",)], **S("#9ad4f0", sw=DW)))
    # nose and mouth
    out.append(pen.path([("M", -4, 17), ("Q", 0, 22, 4, 17)], **S(stroke=P.OUTLINE, sw=DW)))
    if mood == "wince":
        out.append(pen.path([("M", -12, 34), ("Q", 0, 30, 12, 34)], **S(stroke=P.OUTLINE, sw=DW)))
    elif mood == "grimace":   # teeth clenched
        out.append(pen.rect(-14, 28, 28, 11, 4, **S(P.WHITE, sw=DW)))
        out.append(pen.line(-14, 33.5, 14, 33.5, stroke=P.OUTLINE, sw=DW - 1))
    elif mood == "agony":     # mouth open
        out.append(pen.ellipse(0, 36, 9, 11, **S("#8e3a3a", sw=DW)))
    elif mood == "smile":     # a wide open smile
        out.append(pen.path([("M", -17, 28), ("Q", 0, 52, 17, 28), ("Q", 0, 33, -17, 28), ("Z",)], **S("#8e3a3a", sw=DW)))
    elif big:
        out.append(pen.path([("M", -13, 31), ("Q", 0, 46, 13, 31), ("Q", 0, 35, -13, 31), ("Z",)],
                            **S("#8e3a3a", sw=DW)))
    else:
        out.append(pen.path([("M", -11, 32), ("Q", 0, 41, 11, 32)], **S(stroke=P.OUTLINE, sw=DW)))
    if _c(look, "glasses"):
        for sx in (-1, 1):
            out.append(pen.circle(sx * 17, 4, 14, **S(P.WHITE, op=0.18, sw=DW)))
        out.append(pen.line(-4, 2, 4, 2, sw=DW))
    # hair in front
    if hs in ("short", "bun"):
        out.append(pen.path([("M", -50, 6), ("C", -56, -44, -28, -66, 2, -66),
                             ("C", 34, -66, 58, -44, 50, 6), ("C", 46, -10, 40, -20, 32, -28),
                             ("C", 14, -18, -12, -22, -34, -32), ("C", -42, -22, -47, -8, -50, 6),
                             ("Z",)], **S(hair)))
    elif hs == "long":
        out.append(pen.path([("M", -52, 14), ("C", -60, -46, -26, -68, 4, -66),
                             ("C", 40, -64, 60, -40, 52, 18), ("C", 44, -6, 30, -22, 12, -32),
                             ("C", -4, -14, -30, -4, -52, 14), ("Z",)], **S(hair)))
    elif hs == "afro":
        for x in (-33, -11, 11, 33):
            out.append(pen.circle(x, -44 - (4 if abs(x) < 20 else 0), 15, **S(hair)))
    elif hs == "ponytail":
        out.append(pen.path([("M", -50, 4), ("C", -54, -46, -24, -66, 4, -66),
                             ("C", 36, -66, 56, -44, 50, 4), ("C", 44, -16, 30, -34, 10, -38),
                             ("C", -10, -36, -36, -24, -50, 4), ("Z",)], **S(hair)))
    elif hs == "quiff":
        out.append(pen.path([("M", -48, -2), ("C", -54, -40, -36, -64, -6, -70),
                             ("C", 18, -90, 58, -72, 52, -30), ("C", 52, -18, 50, -8, 48, -2),
                             ("C", 44, -24, 34, -34, 20, -40), ("C", 0, -36, -30, -30, -48, -2),
                             ("Z",)], **S(hair)))
        for sx in (-1, 1):   # shaved sides
            out.append(pen.path([("M", sx * 48, -4), ("C", sx * 50, 4, sx * 49, 10, sx * 47, 14)],
                                **S(stroke=P.shade(hair, 0.1), sw=DW)))
    elif hs == "bald":
        out.append(pen.ellipse(-14, -38, 13, 6, -20, **S(P.WHITE, stroke=None, op=0.35)))
        for sx in (-1, 1):
            out.append(pen.path([("M", sx * 47, -14), ("C", sx * 53, -4, sx * 52, 6, sx * 47, 14),
                                 ("C", sx * 44, 4, sx * 44, -6, sx * 47, -14), ("Z",)],
                                **S(_c(look, "beard_col", hair), sw=DW)))
    if hs == "bun":
        out.append(pen.rect(-12, -54, 24, 8, 3, **S(P.shade(hair, 0.3), sw=DW)))
    return out


def head_side(pen, look):
    """Head in profile facing +x, centred on the pen origin (rx 44, ry 54)."""
    hair, skin = look["hair"], look["skin"]
    hs = look["hair_style"]
    out = []
    if hs == "long":
        out.append(pen.path([("M", 0, -52), ("C", -56, -52, -66, 30, -60, 112),
                             ("L", -10, 112), ("C", -18, 60, -14, 20, 4, -10), ("Z",)], **S(hair)))
    elif hs == "afro":
        for a in range(130, 380, 28):
            r = math.radians(a)
            out.append(pen.circle(-8 + 50 * math.cos(r), -12 + 50 * math.sin(r), 25, **S(hair)))
    elif hs == "bun":
        out.append(pen.circle(-42, -44, 22, **S(hair)))
    elif hs == "ponytail":
        out.append(pen.path([("M", -30, -34), ("C", -80, -30, -84, 40, -64, 96),
                             ("C", -58, 50, -50, 10, -26, -6), ("Z",)], **S(hair)))
    out.append(pen.ellipse(43, 8, 10, 9, **S(skin)))          # nose
    out.append(pen.ellipse(0, 0, 44, 54, **S(skin)))
    if _c(look, "beard"):
        beard = _c(look, "beard_col", hair)
        out.append(pen.path([("M", -10, 14), ("C", -6, 46, 12, 64, 30, 60),
                             ("C", 42, 56, 46, 44, 44, 34), ("C", 36, 36, 28, 34, 22, 30),
                             ("C", 12, 26, 4, 22, 0, 10), ("Z",)], **S(beard)))
    out.append(pen.circle(26, 20, 6.5, **S(P.BLUSH, stroke=None, op=0.4)))
    out.append(pen.ellipse(-8, 8, 7, 11, **S(skin)))           # ear
    out.append(pen.path([("M", -6, 2), ("Q", -11, 8, -6, 13)], **S(stroke=P.shade(skin, 0.4), sw=2)))
    if _c(look, "earrings"):
        out.append(pen.circle(-6, 22, 5, **S(P.GOLD, sw=DW)))
    out.append(pen.ellipse(27, -2, 4.5, 6.5, **S(P.OUTLINE, stroke=None)))
    out.append(pen.circle(28.5, -4, 1.6, **S(P.WHITE, stroke=None)))
    brow = P.shade(hair, 0.35) if hs != "bald" else P.shade(_c(look, "beard_col", hair), 0.2)
    out.append(pen.line(20, -16, 35, -15, stroke=brow, sw=DW + 1))
    out.append(pen.path([("M", 26, 31), ("Q", 33, 35, 39, 29)], **S(stroke=P.OUTLINE, sw=DW)))
    if _c(look, "glasses"):
        out.append(pen.ellipse(29, -2, 10, 9, **S(P.WHITE, op=0.18, sw=DW)))
        out.append(pen.line(19, -4, 0, -6, sw=DW))
    if hs in ("short", "bun"):
        out.append(pen.path([("M", 38, -30), ("C", 30, -58, -12, -68, -36, -50),
                             ("C", -52, -36, -50, -4, -42, 20), ("L", -22, 12),
                             ("C", -22, -6, -16, -14, -6, -18), ("C", 10, -22, 26, -22, 38, -30),
                             ("Z",)], **S(hair)))
    elif hs in ("long", "ponytail"):
        out.append(pen.path([("M", 40, -26), ("C", 32, -60, -14, -68, -38, -48),
                             ("C", -52, -32, -50, 10, -40, 40), ("L", -20, 26),
                             ("C", -20, 0, -16, -14, -4, -20), ("C", 14, -26, 28, -24, 40, -26),
                             ("Z",)], **S(hair)))
    elif hs == "quiff":
        out.append(pen.path([("M", 44, -34), ("C", 44, -70, 0, -80, -30, -56),
                             ("C", -48, -42, -46, -12, -40, 8), ("L", -22, 0),
                             ("C", -20, -16, -10, -24, 4, -26), ("C", 20, -28, 34, -28, 44, -34),
                             ("Z",)], **S(hair)))
    elif hs == "afro":
        out.append(pen.circle(8, -50, 17, **S(hair)))
    elif hs == "bald":
        out.append(pen.ellipse(0, -42, 13, 6, -10, **S(P.WHITE, stroke=None, op=0.35)))
        out.append(pen.path([("M", -26, -14), ("C", -44, -10, -46, 16, -36, 30),
                             ("L", -24, 20), ("C", -28, 8, -26, -2, -18, -10), ("Z",)],
                            **S(_c(look, "beard_col", hair), sw=DW)))
    return out


# ---------------------------------------------------------------- bodies
def _arm(pen, look, pts, width=24):
    """Shoulder-elbow-hand arm with sleeve colours; pts = [shoulder, elbow, hand]."""
    out = [pen.limb_outline(pts, width)]
    skin = look["skin"]
    sleeve = look["shirt"]
    sh, el, ha = pts
    if look["sleeves"] == "long":
        out.append(pen.limb_fill(pts, width, sleeve))
        cuff = (el[0] + (ha[0] - el[0]) * 0.82, el[1] + (ha[1] - el[1]) * 0.82)
        out.append(pen.limb_fill([cuff, ha], width, skin))
        out.append(pen.limb_fill([el, cuff], width, sleeve))
    else:
        mid = (sh[0] + (el[0] - sh[0]) * 0.55, sh[1] + (el[1] - sh[1]) * 0.55)
        out.append(pen.limb_fill([mid, el, ha], width, skin))
        out.append(pen.limb_fill([sh, mid], width + 4, sleeve))
        if look.get("arm_ink"):
            # a little flash piece on the forearm
            fx = el[0] + (ha[0] - el[0]) * 0.45
            fy = el[1] + (ha[1] - el[1]) * 0.45
            out.append(pen.path([("M", fx, fy + 5), ("C", fx - 10, fy - 2, fx - 4, fy - 10, fx, fy - 4),
                                 ("C", fx + 4, fy - 10, fx + 10, fy - 2, fx, fy + 5), ("Z",)],
                                **S(P.RED, stroke=P.INK, sw=2)))
            ux, uy = sh[0] + (el[0] - sh[0]) * 0.7, sh[1] + (el[1] - sh[1]) * 0.7
            out.append(pen.polyline([(ux - 7, uy + 2), (ux - 3, uy - 3), (ux, uy + 2), (ux + 3, uy - 3),
                                     (ux + 7, uy + 2)], stroke=P.INK, sw=2))
    out.append(pen.circle(ha[0], ha[1], 13, **S(skin)))
    return out


def _shoe_front(pen, look, x, y, scale=1.0):
    w, h = 25 * scale, 14 * scale
    return [pen.path([("M", x - w, y + h * 0.6), ("C", x - w, y - h, x + w, y - h, x + w, y + h * 0.6),
                      ("Z",)], **S(look["shoes"])),
            pen.line(x - w + 3, y + h * 0.6, x + w - 3, y + h * 0.6,
                     stroke=P.shade(look["shoes"], 0.4), sw=DW)]


def _legs_front(pen, look, lift_l, lift_r, z_l, z_r, hip_y, ground=548):
    out = []
    legs = []
    for side, lift, z in ((-1, lift_l, z_l), (1, lift_r, z_r)):
        hip = (side * 22, hip_y)
        ankle = (side * 24 - side * lift * 0.2, ground - 20 + 7 * z - lift)
        knee = (side * (23 + lift * 0.6), (hip[1] + ankle[1]) / 2 - lift * 0.3)
        legs.append((z, hip, knee, ankle))
    legs.sort(key=lambda t: t[0])
    for z, hip, knee, ankle in legs:
        pts = [hip, knee, ankle]
        out.append(pen.limb_outline(pts, 34))
        if look["legs"] == "dress":
            out.append(pen.limb_fill(pts, 34, look["skin"]))
            if look.get("boots"):
                top = (knee[0] + (ankle[0] - knee[0]) * 0.3, knee[1] + (ankle[1] - knee[1]) * 0.3)
                out.append(pen.limb(([top, ankle]), 34, look["shoes"]))
        else:
            out.append(pen.limb_fill(pts, 34, look["pants"]))
        out += _shoe_front(pen, look, ankle[0], ankle[1] + 12, 1.0 + 0.07 * z)
    return out


def _torso_front(pen, look, top, bottom, build):
    sw_ = 56 * build
    hw = 46 * build
    shirt = look["shirt"]
    out = [pen.path([("M", -sw_ + 10, top), ("Q", -sw_, top + 2, -sw_, top + 22),
                     ("L", -hw, bottom), ("L", hw, bottom), ("L", sw_, top + 22),
                     ("Q", sw_, top + 2, sw_ - 10, top), ("Z",)], **S(shirt))]
    col = look.get("collar")
    if look.get("inner"):
        out.append(pen.polygon([(-14, top), (14, top), (12, bottom), (-12, bottom)], **S(look["inner"])))
        for sx in (-1, 1):
            out.append(pen.polygon([(sx * 14, top), (sx * 30, top), (sx * 16, top + 46)],
                                   **S(P.shade(shirt, 0.15), sw=DW)))
    if look.get("vest"):
        for sx in (-1, 1):
            out.append(pen.path([("M", sx * 16, top), ("L", sx * (sw_ - 12), top),
                                 ("Q", sx * (sw_ - 2), top + 4, sx * (sw_ - 4), top + 24),
                                 ("L", sx * hw, bottom), ("L", sx * 10, bottom), ("Z",)],
                                **S(look["vest"])))
    if look.get("apron"):
        ap = look["apron"]
        out.append(pen.path([("M", -30 * build, top + 40), ("L", 30 * build, top + 40),
                             ("L", (hw + 4), bottom + 70), ("Q", 0, bottom + 80, -(hw + 4), bottom + 70),
                             ("Z",)], **S(ap)))
        out.append(pen.rect(-22, bottom - 40, 44, 30, 4, **S(P.shade(ap, 0.2), sw=DW)))
        for sx in (-1, 1):
            out.append(pen.line(sx * 28 * build, top + 40, sx * 16, top + 2, stroke=P.shade(ap, 0.3), sw=5))
    if col == "hood":
        out.append(pen.path([("M", -30, top - 2), ("Q", 0, top + 30, 30, top - 2), ("Q", 0, top + 12, -30, top - 2),
                             ("Z",)], **S(P.shade(shirt, 0.2))))
        for sx in (-1, 1):
            out.append(pen.line(sx * 8, top + 16, sx * 9, top + 52, stroke=P.CREAM, sw=DW))
    elif col == "open" or look.get("inner"):
        out.append(pen.path([("M", -14, top - 1), ("Q", 0, top + 14, 14, top - 1), ("Z",)], **S(look["skin"])))
    else:
        out.append(pen.path([("M", -18, top - 1), ("Q", 0, top + 20, 18, top - 1), ("Z",)], **S(look["skin"])))
    return out


def _hips_front(pen, look, y, build, long_skirt=False):
    hw = 46 * build
    if look["legs"] == "dress":
        hem = y + 110
        w2 = hw + 26
        return [pen.path([("M", -hw, y - 20), ("L", hw, y - 20), ("L", w2, hem),
                          ("Q", w2 * 0.5, hem + 8, 0, hem), ("Q", -w2 * 0.5, hem + 8, -w2, hem), ("Z",)],
                         **S(look["pants"]))]
    return [pen.path([("M", -hw - 2, y - 16), ("L", hw + 2, y - 16), ("L", hw + 4, y + 26),
                      ("Q", 0, y + 34, -hw - 4, y + 26), ("Z",)], **S(look["pants"])),
            pen.line(0, y + 4, 0, y + 28, stroke=P.shade(look["pants"], 0.35), sw=DW)]


def figure_front(pen, look, phase=None, pose="stand"):
    """Standing/walking figure seen from the front. Feet rest on y = 548."""
    build = look.get("build", 1.0)
    out = []
    if phase is None:
        lift_l = lift_r = 0.0
        z_l = z_r = 0.0
        bob = sway = 0.0
        arm_l = arm_r = 0.0
    else:
        s, c = math.sin(phase), math.cos(phase)
        lift_l, lift_r = 16 * max(0.0, s), 16 * max(0.0, -s)
        z_l, z_r = c, -c
        bob = -5 * abs(s)
        sway = 2.5 * s
        arm_l, arm_r = z_r, z_l          # arms swing against the legs
    body = pen.sub(sway, bob)
    hip_y = 338
    out += _legs_front(pen.sub(0, bob), look, lift_l, lift_r, z_l, z_r, hip_y, 548 - bob)
    out += _hips_front(body, look, hip_y, build)
    top, bottom = 170, 334
    sw_ = 56 * build
    arms = []
    for side, a in ((-1, arm_l), (1, arm_r)):
        sh = (side * (sw_ - 12), 190)
        if pose == "tray":
            el = (side * (sw_ + 2), 262)
            ha = (side * 66, 296)
        else:
            el = (side * (sw_ + 4 - 2 * a), 258 - 5 * a)
            ha = (side * (sw_ - 2 - 7 * a), 324 - 12 * a)
        arms.append((a, _arm(body, look, [sh, el, ha])))
    out.append(body.rect(-14, 130, 28, 46, **S(look["skin"])))
    out += _torso_front(body, look, top, bottom, build)
    for a, parts in sorted(arms, key=lambda t: t[0]):
        out += parts
    if pose == "tray":
        out += _tray(body)
        for side in (-1, 1):
            out.append(body.circle(side * 66, 292, 13, **S(look["skin"])))
    out += head_front(body.sub(0, 96), look)
    return out


def _tray(pen):
    out = [pen.ellipse(0, 300, 92, 24, **S(P.STEEL)),
           pen.ellipse(0, 296, 80, 16, **S(P.tint(P.STEEL, 0.4), sw=DW))]
    for x, col in ((-46, P.RED), (-26, P.TEAL), (-6, P.GOLD)):
        out.append(pen.rect(x - 7, 272, 14, 22, 3, **S(col, sw=DW)))
        out.append(pen.rect(x - 5, 266, 10, 7, 2, **S(P.CHARCOAL, sw=2)))
    # the transfer sheet with the chosen design
    out.append(pen.polygon([(10, 262), (64, 258), (70, 296), (16, 300)], **S(P.LIGHT_CREAM, sw=DW)))
    out.append(pen.path([("M", 40, 290), ("C", 26, 280, 28, 266, 40, 274),
                         ("C", 52, 266, 54, 280, 40, 290), ("Z",)], **S(stroke=P.STENCIL, sw=2)))
    return out


def _shoe_side(pen, look, ankle, ang):
    pts = [(-13, -10), (14, -10), (30, 0), (38, 10), (36, 16), (-14, 16), (-16, 4)]
    pts = [rot(p, ang) for p in pts]
    pts = [(ankle[0] + x, ankle[1] + y) for x, y in pts]
    sole = [rot(p, ang) for p in [(-14, 16), (36, 16)]]
    sole = [(ankle[0] + x, ankle[1] + y) for x, y in sole]
    return [pen.polygon(pts, **S(look["shoes"])),
            pen.line(*sole[0], *sole[1], stroke=P.shade(look["shoes"], 0.4), sw=DW)]


def _leg_side(pen, look, hip, th, bend, far):
    L1, L2 = 98, 96
    a1 = math.radians(th)
    knee = (hip[0] + L1 * math.sin(a1), hip[1] + L1 * math.cos(a1))
    a2 = math.radians(th - bend)
    ankle = (knee[0] + L2 * math.sin(a2), knee[1] + L2 * math.cos(a2))
    return knee, ankle


def figure_side(pen, look, phase=None):
    """Walking figure in profile facing +x. Feet rest on y = 548."""
    if phase is None:
        th_n, th_f, b_n, b_f = 5.0, -5.0, 4.0, 4.0
        al_n, al_f = 4.0, -4.0
    else:
        s, c = math.sin(phase), math.cos(phase)
        th_n, th_f = 24 * s, -24 * s
        # the knee folds while the leg swings through
        b_n = 6 + 34 * max(0.0, math.cos(phase + 0.35))
        b_f = 6 + 34 * max(0.0, -math.cos(phase + 0.35))
        al_n, al_f = -0.9 * th_n, -0.9 * th_f
    ground = 548 - 16
    _, an = _leg_side(pen, look, (0, 0), th_n, b_n, False)
    _, af = _leg_side(pen, look, (0, 0), th_f, b_f, True)
    hip_y = ground - max(an[1], af[1])
    return _side_body(pen, look, hip_y, (th_n, b_n), (th_f, b_f), (al_n, 16), (al_f, 16), ground)


def _side_body(pen, look, hip_y, leg_n, leg_f, arm_n, arm_f, ground, seated=False):
    build = look.get("build", 1.0)
    hip = (0, hip_y)
    body = pen
    out = []
    dark = dict(look)
    for key in ("skin", "shirt", "pants", "shoes", "inner", "vest"):
        if dark.get(key):
            dark[key] = P.shade(dark[key], 0.22)
    sh_y = hip_y - 146

    def arm(lk, al, bend0, dz):
        bend = bend0 + 10 * max(0.0, al) / 20
        a1 = math.radians(-al)
        sh = (-2 + dz, sh_y + 14)
        el = (sh[0] + 70 * math.sin(a1), sh[1] + 70 * math.cos(a1))
        a2 = math.radians(-al + bend)
        ha = (el[0] + 64 * math.sin(a2), el[1] + 64 * math.cos(a2))
        return _arm(body, lk, [sh, el, ha], 22)

    def leg(lk, th, bend, dz):
        h = (hip[0] + dz, hip[1])
        knee, ankle = _leg_side(pen, lk, h, th, bend, False)
        pts = [h, knee, ankle]
        res = [body.limb_outline(pts, 34)]
        if lk["legs"] == "dress":
            res.append(body.limb_fill(pts, 32, lk["skin"]))
            if lk.get("boots"):
                top = (knee[0] + (ankle[0] - knee[0]) * 0.3, knee[1] + (ankle[1] - knee[1]) * 0.3)
                res.append(body.limb([top, ankle], 32, lk["shoes"]))
        else:
            res.append(body.limb_fill(pts, 34, lk["pants"]))
        sh_ang = th - bend
        foot = min(30.0, max(0.0, -sh_ang - 8)) * 0.7
        if ankle[1] < ground - 4 and sh_ang > 0:
            foot = -6.0
        res += _shoe_side(body, lk, (ankle[0] + 2, ankle[1] + 2), foot)
        return res

    out += arm(dark, arm_f[0], arm_f[1], -4)
    out += leg(dark, leg_f[0], leg_f[1], -4)
    if look["legs"] != "dress":
        out.append(body.ellipse(0, hip_y - 4, 34 * build, 28, **S(look["pants"])))
    out += leg(look, leg_n[0], leg_n[1], 2)
    # torso in profile
    w = 34 * build
    shirt = look["shirt"]
    out.append(body.rect(-12, sh_y - 30, 26, 40, **S(look["skin"])))
    out.append(body.path([("M", -w + 4, sh_y), ("Q", 0, sh_y - 10, w - 4, sh_y),
                          ("C", w + 6, sh_y + 40, w + 4, sh_y + 80, w - 2, hip_y + 4),
                          ("L", -w + 4, hip_y + 4), ("C", -w - 4, sh_y + 90, -w - 6, sh_y + 30, -w + 4, sh_y),
                          ("Z",)], **S(shirt)))
    if look.get("vest"):
        out.append(body.path([("M", -w + 2, sh_y + 4), ("L", 10, sh_y + 2), ("L", 16, hip_y + 4),
                              ("L", -w + 4, hip_y + 4), ("C", -w - 4, sh_y + 90, -w - 6, sh_y + 30, -w + 2, sh_y + 4),
                              ("Z",)], **S(look["vest"])))
    if look.get("inner"):
        out.append(body.path([("M", w - 6, sh_y + 2), ("C", w + 4, sh_y + 40, w + 2, sh_y + 80, w - 4, hip_y + 4),
                              ("L", w - 14, hip_y + 4), ("C", w - 6, sh_y + 70, w - 8, sh_y + 30, w - 16, sh_y),
                              ("Z",)], **S(look["inner"])))
    if look.get("apron"):
        out.append(body.path([("M", w - 8, sh_y + 40), ("C", w + 6, sh_y + 80, w + 8, hip_y, w + 6, hip_y + 70),
                              ("L", w - 8, hip_y + 72), ("Z",)], **S(look["apron"])))
    if look["legs"] == "dress":
        if seated:
            out.append(body.path([("M", -w + 2, hip_y - 30), ("L", w - 2, hip_y - 30),
                                  ("C", w + 40, hip_y - 20, w + 70, hip_y - 10, w + 74, hip_y + 20),
                                  ("L", -w, hip_y + 24), ("Z",)], **S(look["pants"])))
        else:
            f = 26
            out.append(body.path([("M", -w + 2, hip_y - 30), ("L", w - 2, hip_y - 30),
                                  ("L", w + f * 0.8, hip_y + 84), ("Q", 0, hip_y + 92, -w - f * 0.8, hip_y + 84),
                                  ("Z",)], **S(look["pants"])))
    if look.get("collar") == "hood":
        out.append(body.path([("M", -w + 2, sh_y + 2), ("C", -w - 14, sh_y - 30, -20, sh_y - 40, -8, sh_y - 8),
                              ("Q", -16, sh_y + 10, -w + 2, sh_y + 2), ("Z",)], **S(P.shade(shirt, 0.2))))
    out += head_side(body.sub(6, sh_y - 80), look)
    out += arm(look, arm_n[0], arm_n[1], 2)
    return out


def figure_sitting(pen, look):
    """Seated in profile facing -x (towards the room). Hips at (200, 330),
    feet around y = 450 in a 320 x 480 sprite."""
    q = Pen(pen.ox + 200 * pen.s, pen.oy, pen.s, flip=True)
    return _side_body(q, look, 330, (86, 84), (80, 80), (-12, 74), (-20, 70), 452, seated=True)


def portrait(pen, look, size=400, big=True, mood="calm"):
    """Head and shoulders for the conversation screen, filling a size x size box."""
    s = size / 400.0
    q = pen.sub(0, 0, s)
    out = []
    shirt = look["shirt"]
    cx = 200
    hs = look["hair_style"]
    head = q.sub(cx, 180, 1.8)
    if hs == "long":
        out.append(head.path([("M", -50, -24), ("C", -62, 30, -70, 84, -60, 116),
                              ("Q", 0, 128, 60, 116), ("C", 70, 84, 62, 30, 50, -24), ("Z",)],
                             **S(look["hair"])))
    out.append(q.rect(cx - 30, 250, 60, 70, **S(look["skin"])))
    out.append(q.path([("M", 30, 404), ("C", 34, 330, 80, 304, 146, 298), ("L", 254, 298),
                       ("C", 320, 304, 366, 330, 370, 404), ("Z",)], **S(shirt)))
    if look.get("vest"):
        for sx in (-1, 1):
            out.append(q.path([("M", cx + sx * 40, 298), ("L", cx + sx * 60, 404), ("L", cx + sx * 170, 404),
                               ("C", cx + sx * 166, 330, cx + sx * 120, 304, cx + sx * 54, 298), ("Z",)],
                              **S(look["vest"])))
    if look.get("inner"):
        out.append(q.polygon([(cx - 36, 298), (cx + 36, 298), (cx + 30, 404), (cx - 30, 404)], **S(look["inner"])))
        for sx in (-1, 1):
            out.append(q.polygon([(cx + sx * 36, 298), (cx + sx * 76, 298), (cx + sx * 44, 400)],
                                 **S(P.shade(shirt, 0.15))))
    if look.get("collar") == "hood":
        out.append(q.path([("M", cx - 86, 300), ("Q", cx, 372, cx + 86, 300), ("Q", cx, 330, cx - 86, 300), ("Z",)],
                          **S(P.shade(shirt, 0.2))))
    else:
        out.append(q.path([("M", cx - 42, 297), ("Q", cx, 344, cx + 42, 297), ("Z",)], **S(look["skin"])))
    if look.get("apron"):
        for sx in (-1, 1):
            out.append(q.line(cx + sx * 56, 404, cx + sx * 40, 300, stroke=look["apron"], sw=14))
    out += _head_front_no_back(head, look, mood) if hs == "long" else head_front(head, look, big=big, mood=mood)
    return out


def _head_front_no_back(pen, look, mood="calm"):
    # the long hair's back part is already behind the shoulders
    parts = head_front(pen, look, big=True, mood=mood)
    return parts[1:]
