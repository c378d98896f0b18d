"""The screens around the studio: the title sign, level tiles, the padlock and
the menu icons. Same palette, outlines and button faces as ui.py."""
from . import palette as P
from . import geom as G
from .svg import OW, DW, style, rect, circle, ellipse, polygon, line, path

S = style

TILE = (220, 240)          # level tile, native pixels
SIGN = (1000, 300)         # the studio's title sign


def title_sign():
    """A hanging shop sign: deep red board in a brass frame with two chains,
    a heart and a tattoo machine either side of where the name is lettered."""
    w, h = SIGN
    out = []
    # chains up to the top edge
    for x in (180, w - 180):
        out.append(line(x, 0, x, 56, stroke=P.DARK_STEEL, sw=8, lc="round"))
        for y in (14, 38):
            out.append(ellipse(x, y, 9, 13, **S(P.STEEL, sw=DW)))
    out.append(rect(16, 64, w - 32, h - 76, 40, **S(P.shade(P.DEEP_RED, 0.35))))
    out.append(rect(16, 56, w - 32, h - 76, 40, **S(P.MUSTARD)))
    out.append(rect(36, 76, w - 72, h - 116, 28, **S(P.DEEP_RED, sw=DW)))
    out.append(rect(52, 92, w - 104, h - 148, 20, fill="none", stroke=P.GOLD, sw=2, sop=0.6))
    # a highlight along the brass
    out.append(rect(70, 62, w - 140, 8, 4, fill=P.WHITE, op=0.35))
    # heart on the left
    out.append(polygon(G.heart(130, 178, 92, 84), **S(P.BRIGHT_RED)))
    out.append(ellipse(112, 160, 14, 8, -30, fill=P.WHITE, op=0.45))
    # the machine on the right: body, grip and needle
    mx, my = w - 135, 172
    out.append(rect(mx - 34, my - 52, 68, 56, 12, **S(P.RED)))
    out.append(rect(mx - 14, my + 2, 28, 44, 8, **S(P.STEEL)))
    out.append(polygon([(mx - 6, my + 46), (mx + 6, my + 46), (mx, my + 66)], **S(P.DARK_STEEL, sw=DW)))
    out.append(circle(mx, my - 26, 12, **S(P.GOLD, sw=DW)))
    return out


def _tile_face(face, frame):
    w, h = TILE
    return [rect(6, 14, w - 12, h - 20, 28, **S(P.shade(frame, 0.35))),
            rect(6, 6, w - 12, h - 20, 28, **S(frame)),
            rect(20, 20, w - 40, h - 48, 18, **S(face, sw=DW)),
            rect(32, 30, w - 64, 10, 5, fill=P.WHITE, op=0.5)]


def level_tile():
    """An open level: a cream card in the deep red frame of the panels; the
    number and the star slots are drawn over it by the scene."""
    return _tile_face(P.LIGHT_CREAM, P.DEEP_RED)


def level_tile_locked():
    """A locked level: the same card, dimmed brown, with a padlock."""
    w, _ = TILE
    out = _tile_face(P.shade(P.PAPER, 0.3), P.BROWN)
    out += [group_translate(padlock(), (w - 96) / 2, 50)]
    return out


def group_translate(items, dx, dy):
    return '<g transform="translate(%s %s)">%s</g>' % (dx, dy, "".join(items))


def padlock():
    """96 x 96: a brass padlock with a steel shackle."""
    return [path("M30 46 V32 Q30 12 48 12 Q66 12 66 32 V46", fill="none", stroke=P.OUTLINE, sw=14 + 2 * OW, lc="round"),
            path("M30 46 V32 Q30 12 48 12 Q66 12 66 32 V46", fill="none", stroke=P.STEEL, sw=14, lc="round"),
            rect(16, 42, 64, 46, 10, **S(P.GOLD)),
            rect(22, 48, 52, 8, 4, fill=P.WHITE, op=0.4),
            circle(48, 64, 7, **S(P.DARK_BROWN, sw=2)),
            rect(45, 66, 6, 12, 2, fill=P.DARK_BROWN)]


def _glyph(d, w=12):
    return [path(d, fill="none", stroke=P.OUTLINE, sw=w + 2 * OW, lc="round", lj="round"),
            path(d, fill="none", stroke=P.LIGHT_CREAM, sw=w, lc="round", lj="round")]


def icon(name):
    """96 x 96 light-cream glyphs for the round teal buttons, as ui.icon draws them."""
    g = S(P.LIGHT_CREAM)
    if name == "back":
        return _glyph("M70 48 L30 48", 14) + [polygon([(14, 48), (44, 22), (44, 74)], **g)]
    if name == "more_games":
        # a handheld: screen and buttons
        return [rect(12, 22, 72, 52, 14, **g),
                rect(26, 32, 28, 22, 4, **S(P.TEAL, sw=DW)),
                circle(66, 38, 6, **S(P.BRIGHT_RED, sw=2)),
                circle(66, 58, 6, **S(P.GOLD, sw=2))]
    if name == "policy":
        # a sheet of paper with lines and a folded corner
        out = [polygon([(22, 10), (60, 10), (76, 26), (76, 86), (22, 86)], **g),
               polygon([(60, 10), (60, 26), (76, 26)], **S(P.PAPER, sw=DW))]
        for y in (40, 54, 68):
            out.append(line(32, y, 66, y, stroke=P.OUTLINE, sw=DW, lc="round"))
        return out
    if name == "privacy":
        # a shield with a tick
        shield = [(48, 8), (82, 20), (78, 54), (48, 88), (18, 54), (14, 20)]
        return [polygon(shield, **g),
                path("M32 48 L44 60 L66 36", fill="none", stroke=P.TEAL, sw=10, lc="round", lj="round")]
    if name == "exit":
        # an open door with an arrow going out
        return [rect(14, 10, 44, 78, 4, **S(P.WARM_BROWN)),
                polygon([(14, 10), (40, 20), (40, 84), (14, 88)], **g),
                circle(34, 52, 3, fill=P.OUTLINE)] + _glyph("M56 48 L78 48", 10) + \
               [polygon([(90, 48), (72, 34), (72, 62)], **g)]
    if name in ("sound_on", "sound_off"):
        # a speaker: box and cone, then waves (on) or a cross (off)
        speaker = [polygon([(12, 36), (30, 36), (52, 16), (52, 80), (30, 60), (12, 60)], **g)]
        if name == "sound_on":
            return speaker + _glyph("M64 34 Q72 48 64 62", 8) + _glyph("M74 24 Q88 48 74 72", 8)
        return speaker + _glyph("M64 36 L84 60 M84 36 L64 60", 9)
    if name == "gallery":
        # a framed picture of a heart on skin
        return [rect(12, 16, 72, 64, 6, **S(P.MUSTARD)),
                rect(22, 26, 52, 44, 3, **S(P.PAPER, sw=DW)),
                polygon(G.heart(48, 50, 28, 26), **S(P.BRIGHT_RED, sw=DW))]
    raise KeyError(name)


ICON_NAMES = ["back", "more_games", "policy", "privacy", "exit", "sound_on", "sound_off", "gallery"]
