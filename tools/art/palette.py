"""The studio palette. STYLE.md in data/art lists the same values."""

OUTLINE = "#2a1a16"      # every outline stroke
INK = "#1f1a1f"          # tattoo ink
STENCIL = "#5a4fcf"      # transfer stencil lines
WHITE = "#ffffff"

# warm reds
DEEP_RED = "#7c1d2a"
RED = "#b3303c"
BRIGHT_RED = "#d94a45"
ROSE = "#e27d7a"

# browns and wood
DARK_BROWN = "#45281d"
BROWN = "#6e4330"
WARM_BROWN = "#93603f"
TAN = "#c38d5e"
LIGHT_TAN = "#dcae7e"

# creams and paper
CREAM = "#f3e5c6"
LIGHT_CREAM = "#fbf3e1"
PAPER = "#ead7b0"

# teal accents
DARK_TEAL = "#1d5b60"
TEAL = "#2a8a88"
LIGHT_TEAL = "#63bdb1"

# supporting colours
MUSTARD = "#e0a63a"
GOLD = "#f0c455"
SAGE = "#7fa06a"
LEAF = "#4f8a4b"
NAVY = "#2f4a6e"
PLUM = "#6a4c93"
PINK = "#e07aa0"
CHARCOAL = "#2e2a2b"
STEEL = "#b9c2c6"
DARK_STEEL = "#7d878c"

# skin tones, light to deep
SKIN = ["#f6d3b6", "#eab68e", "#cf9469", "#a86d47", "#70452c"]
BLUSH = "#e8806f"

# pain meter ends
METER_GREEN = "#4caf5a"
METER_YELLOW = "#f2c23a"
METER_RED = "#e03b35"


def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in c)


def mix(a, b, t):
    """Blend colour a towards b by t (0..1)."""
    ca, cb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ca, cb)])


def shade(c, t=0.25):
    """Darker version of a colour, towards a warm black."""
    return mix(c, "#1a0f0c", t)


def tint(c, t=0.25):
    """Lighter version of a colour, towards warm white."""
    return mix(c, "#fff8ec", t)
