"""Point-list geometry for tattoo designs and painting pages (page pixels, y down)."""
import math


def bez2(p0, p1, p2, n=12):
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def bez3(p0, p1, p2, p3, n=16):
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


def rotate(pts, ang, about):
    a = math.radians(ang)
    ca, sa = math.cos(a), math.sin(a)
    ox, oy = about
    return [(ox + (x - ox) * ca - (y - oy) * sa, oy + (x - ox) * sa + (y - oy) * ca) for x, y in pts]


def translate(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def scale(pts, s, about=(0, 0), sy=None):
    sy = s if sy is None else sy
    ox, oy = about
    return [(ox + (x - ox) * s, oy + (y - oy) * sy) for x, y in pts]


def mirror_x(pts, cx):
    return [(2 * cx - x, y) for x, y in reversed(pts)]


def circle_pts(cx, cy, r, n=48, start=0.0):
    return [(cx + r * math.cos(start + 2 * math.pi * i / n), cy + r * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def ellipse_pts(cx, cy, rx, ry, rot=0.0, n=48):
    pts = [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]
    return rotate(pts, rot, (cx, cy)) if rot else pts


def polar(c, r, ang_deg):
    a = math.radians(ang_deg)
    return (c[0] + r * math.cos(a), c[1] + r * math.sin(a))


def petal(base, tip, width, n=10, skew=0.0, bulge=0.5):
    """Leaf/petal from base to tip; width is the widest span; skew bends it sideways."""
    bx, by = base
    tx, ty = tip
    dx, dy = tx - bx, ty - by
    L = math.hypot(dx, dy)
    nx, ny = -dy / L, dx / L
    mx, my = bx + dx * bulge, by + dy * bulge
    w = width
    c1 = (mx + nx * w * (1 + skew), my + ny * w * (1 + skew))
    c2 = (mx - nx * w * (1 - skew), my - ny * w * (1 - skew))
    a = bez2(base, c1, tip, n)
    b = bez2(tip, c2, base, n)
    return a + b[1:-1]


def petal_on_circle(c, r, ang, half_deg, length, width, n=10, round_tip=False, skew=0.0):
    """Petal whose base chord sits on a circle, so it meets the circle without slivers."""
    b1 = polar(c, r - 1, ang - half_deg)
    b2 = polar(c, r - 1, ang + half_deg)
    tip = polar(c, r + length, ang)
    nrm = (math.cos(math.radians(ang + 90)), math.sin(math.radians(ang + 90)))
    mid = polar(c, r + length * 0.6, ang)
    w = width * (1 + skew)
    w2 = width * (1 - skew)
    if round_tip:
        side1 = bez3(b1, (mid[0] - nrm[0] * w, mid[1] - nrm[1] * w),
                     (tip[0] - nrm[0] * w * 0.9, tip[1] - nrm[1] * w * 0.9), tip, n)
        side2 = bez3(tip, (tip[0] + nrm[0] * w2 * 0.9, tip[1] + nrm[1] * w2 * 0.9),
                     (mid[0] + nrm[0] * w2, mid[1] + nrm[1] * w2), b2, n)
    else:
        side1 = bez2(b1, (mid[0] - nrm[0] * w, mid[1] - nrm[1] * w), tip, n)
        side2 = bez2(tip, (mid[0] + nrm[0] * w2, mid[1] + nrm[1] * w2), b2, n)
    return side1 + side2[1:]


def heart(cx, cy, w, h=None, n=64):
    """Classic heart centred on (cx, cy); w and h are its full width and height."""
    h = w * 0.92 if h is None else h
    raw = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        raw.append((x, y))
    xs = [p[0] for p in raw]
    ys = [p[1] for p in raw]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    return [(cx + (x - (x0 + x1) / 2) * w / (x1 - x0), cy + (y - (y0 + y1) / 2) * h / (y1 - y0)) for x, y in raw]


def star(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        pts.append(polar((cx, cy), r, rot + 180.0 * i / n))
    return pts


def crescent(p0, p1, outer, inner, n=14):
    """Pointed swoosh between p0 and p1: outer/inner are control points of its two sides."""
    return bez2(p0, outer, p1, n) + bez2(p1, inner, p0, n)[1:-1]


def scallop(cx, cy, r, lobes, depth, rot=0.0, n=120):
    """Circle with rounded lobes: a flower outline."""
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        rr = r - depth + depth * abs(math.sin(lobes * (t - math.radians(rot)) / 2)) ** 0.6
        pts.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
    return pts


def rounded_rect(x, y, w, h, r, n=6):
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(n + 1):
            pts.append(polar((cx, cy), r, a0 + 90.0 * i / n))
    return pts


def arc_pts(c, r, a0, a1, n=16):
    return [polar(c, r, a0 + (a1 - a0) * i / n) for i in range(n + 1)]


def shear(pts, k, y0):
    """Italic slant: x moves right as y goes up."""
    return [(x + (y0 - y) * k, y) for x, y in pts]


def catmull_rom_segments(pts, closed=True):
    """The pieces of a Catmull-Rom curve through pts, each as (before, start, end, after);
    an open curve repeats its end points as their own neighbours."""
    m = len(pts)
    for i in range(m if closed else m - 1):
        p0 = pts[(i - 1) % m] if (closed or i > 0) else pts[0]
        p3 = pts[(i + 2) % m] if (closed or i + 2 < m) else pts[-1]
        yield p0, pts[i], pts[(i + 1) % m], p3


def spline(pts, closed=True, n=8):
    """Sample a Catmull-Rom curve through pts into a dense point list."""
    out = []
    for p0, p1, p2, p3 in catmull_rom_segments(pts, closed):
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t +
                                    (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    if not closed:
        out.append(pts[-1])
    return out


def ribbon(centre, widths):
    """Closed outline around a centre line with a half-width per point.
    Returns (polygon, left side, right side)."""
    left, right = [], []
    n = len(centre)
    for i, (x, y) in enumerate(centre):
        a = centre[max(0, i - 1)]
        b = centre[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        L = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / L, dx / L
        w = widths[i]
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + right[::-1], left, right
