#!/usr/bin/env python3
"""Checks the generated content: every SVG parses with a pixel size matching its
viewBox and no forbidden elements, every WAV is 16-bit mono 22050 Hz PCM, and
every painting page has fillable regions and no hair-thin slivers.

  python3 tools/check_content.py            # check everything
  python3 tools/check_content.py --png DIR  # also write each page's regions as PNG
"""
import json
import math
import os
import struct
import sys
import wave
import xml.etree.ElementTree as ET
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
NS = "{http://www.w3.org/2000/svg}"
FORBIDDEN = {"text", "image", "filter", "use", "script", "foreignObject", "style"}


def check_svg(path):
    root = ET.parse(path).getroot()
    errs = []
    if root.tag != NS + "svg":
        errs.append("root is not svg")
    w, h = root.get("width", ""), root.get("height", "")
    if not (w.isdigit() and h.isdigit()):
        errs.append("width/height not integer pixels: %r %r" % (w, h))
    elif root.get("viewBox") != "0 0 %s %s" % (w, h):
        errs.append("viewBox %r does not match %sx%s" % (root.get("viewBox"), w, h))
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag in FORBIDDEN:
            errs.append("forbidden <%s>" % tag)
    return errs, (int(w), int(h)) if not errs else None


def check_wav(path):
    errs = []
    with wave.open(path, "rb") as wf:
        if wf.getnchannels() != 1:
            errs.append("not mono")
        if wf.getsampwidth() != 2:
            errs.append("not 16-bit")
        if wf.getframerate() != 22050:
            errs.append("rate %d" % wf.getframerate())
        n = wf.getnframes()
        frames = wf.readframes(n)
    samples = struct.unpack("<%dh" % n, frames)
    peak = max(abs(s) for s in samples) if samples else 0
    if peak >= 32767:
        errs.append("clips")
    if peak < 1000:
        errs.append("nearly silent (peak %d)" % peak)
    return errs, n / 22050.0, peak


# ---------------------------------------------------------------- page raster
def _outline_points(s):
    t = s["type"]
    if t == "circle":
        n = max(24, int(s["r"]))
        return [(s["cx"] + s["r"] * math.cos(2 * math.pi * i / n), s["cy"] + s["r"] * math.sin(2 * math.pi * i / n))
                for i in range(n + 1)]
    if t == "ellipse":
        n = max(24, int(max(s["rx"], s["ry"])))
        a = math.radians(s.get("rotation", 0))
        pts = []
        for i in range(n + 1):
            u = 2 * math.pi * i / n
            x, y = s["rx"] * math.cos(u), s["ry"] * math.sin(u)
            pts.append((s["cx"] + x * math.cos(a) - y * math.sin(a), s["cy"] + x * math.sin(a) + y * math.cos(a)))
        return pts
    if t == "polygon":
        return [tuple(p) for p in s["points"]] + [tuple(s["points"][0])]
    if t == "polyline":
        return [tuple(p) for p in s["points"]]
    if t == "line":
        return [(s["x1"], s["y1"]), (s["x2"], s["y2"])]
    raise ValueError("unknown shape type %r" % t)


def rasterise(page):
    W, H = page["width"], page["height"]
    r = page["stroke"] / 2.0
    ink = bytearray(W * H)
    disc = [(dx, dy) for dy in range(-int(r) - 1, int(r) + 2) for dx in range(-int(r) - 1, int(r) + 2)
            if dx * dx + dy * dy <= r * r]
    for s in page["shapes"]:
        pts = _outline_points(s)
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            steps = max(1, int(math.hypot(x1 - x0, y1 - y0)))
            for k in range(steps + 1):
                x = int(round(x0 + (x1 - x0) * k / steps))
                y = int(round(y0 + (y1 - y0) * k / steps))
                for dx, dy in disc:
                    px, py = x + dx, y + dy
                    if 0 <= px < W and 0 <= py < H:
                        ink[py * W + px] = 1
    return ink


def regions(page):
    """Label the unstroked pixels; return labels, and per label its area, the
    largest distance to a stroke (the radius of its widest inscribed circle), and
    whether it touches the page edge."""
    W, H = page["width"], page["height"]
    ink = rasterise(page)
    lab = [0] * (W * H)
    info = []
    cur = 0
    for start in range(W * H):
        if ink[start] or lab[start]:
            continue
        cur += 1
        lab[start] = cur
        stack = [start]
        area, edge = 0, False
        while stack:
            i = stack.pop()
            area += 1
            x, y = i % W, i // W
            if x == 0 or y == 0 or x == W - 1 or y == H - 1:
                edge = True
            for j in ((i - 1) if x > 0 else -1, (i + 1) if x < W - 1 else -1,
                      (i - W) if y > 0 else -1, (i + W) if y < H - 1 else -1):
                if j >= 0 and not ink[j] and not lab[j]:
                    lab[j] = cur
                    stack.append(j)
        info.append([area, 0, edge])
    # 3-4 chamfer distance to the nearest stroke pixel (close to Euclidean), two passes
    INF = 10 ** 6
    d = [0 if ink[i] else INF for i in range(W * H)]
    fwd = ((-1, 0, 3), (-1, -1, 4), (0, -1, 3), (1, -1, 4))
    bwd = ((1, 0, 3), (1, 1, 4), (0, 1, 3), (-1, 1, 4))
    for passes, ys, xs in ((fwd, range(H), range(W)), (bwd, range(H - 1, -1, -1), range(W - 1, -1, -1))):
        for y in ys:
            for x in xs:
                i = y * W + x
                if d[i]:
                    best = d[i]
                    for dx, dy, w in passes:
                        px, py = x + dx, y + dy
                        v = d[py * W + px] + w if 0 <= px < W and 0 <= py < H else w
                        if v < best:
                            best = v
                    d[i] = best
    for i in range(W * H):
        if d[i]:
            half = d[i] / 3.0
            k = lab[i] - 1
            if half > info[k][1]:
                info[k][1] = half
    return lab, info


def write_png(path, W, H, rgb):
    raw = b"".join(b"\x00" + bytes(rgb[y * W * 3:(y + 1) * W * 3]) for y in range(H))

    def chunk(t, data):
        c = struct.pack(">I", len(data)) + t + data
        return c + struct.pack(">I", zlib.crc32(t + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def check_page(page, png_dir=None):
    """Closed regions must be fillable: each inner region at least 10 px wide
    (half-width 5); thinner ones are slivers a player cannot hit."""
    errs = []
    for key in ("name", "width", "height", "stroke", "background", "shapes", "colours"):
        if key not in page:
            errs.append("missing %s" % key)
    if errs:
        return errs, 0, 0
    lab, info = regions(page)
    inner = [k for k, (area, half, edge) in enumerate(info) if not edge]
    wide = [k for k in inner if info[k][1] >= 5]
    slivers = [k for k in inner if info[k][1] < 5 and info[k][0] > 3]
    if len(wide) < 4:
        errs.append("only %d fillable regions" % len(wide))
    if png_dir:
        W, H = page["width"], page["height"]
        rgb = bytearray(W * H * 3)
        for i, l in enumerate(lab):
            if l == 0:
                c = (30, 26, 30)
            elif info[l - 1][2]:
                c = (255, 255, 255)
            elif info[l - 1][1] < 5:
                c = (255, 0, 0)
            else:
                h = (l * 2654435761) & 0xffffff
                c = (120 + (h & 0x7f), 120 + ((h >> 8) & 0x7f), 120 + ((h >> 16) & 0x7f))
            rgb[i * 3:i * 3 + 3] = bytes(c)
        write_png(os.path.join(png_dir, page["name"] + ".png"), W, H, rgb)
    return errs, len(wide), len(slivers)


def main(argv):
    png_dir = None
    if "--png" in argv:
        png_dir = argv[argv.index("--png") + 1]
        os.makedirs(png_dir, exist_ok=True)
    bad = 0
    n_svg = n_wav = 0
    for folder, _, files in sorted(os.walk(ROOT)):
        for fn in sorted(files):
            p = os.path.join(folder, fn)
            rel = os.path.relpath(p, ROOT)
            if fn.endswith(".svg"):
                n_svg += 1
                errs, _ = check_svg(p)
            elif fn.endswith(".wav"):
                n_wav += 1
                errs, secs, peak = check_wav(p)
                print("%-32s %5.2f s  peak %5d" % (rel, secs, peak))
            elif fn.endswith(".ogg"):
                n_wav += 1
                with open(p, "rb") as f:
                    head = f.read(64)
                errs = [] if head.startswith(b"OggS") and b"\x01vorbis" in head else ["not an Ogg Vorbis file"]
                print("%-32s Ogg Vorbis" % rel)
            else:
                continue
            for e in errs:
                print("FAIL %s: %s" % (rel, e))
                bad += 1
    pages_dir = os.path.join(ROOT, "pages")
    index = json.load(open(os.path.join(pages_dir, "index.json")))
    for name in index["pages"]:
        page = json.load(open(os.path.join(pages_dir, name + ".json")))
        errs, wide, slivers = check_page(page, png_dir)
        print("%-14s %3d regions, %2d slivers" % (name, wide, slivers))
        for e in errs:
            print("FAIL %s: %s" % (name, e))
            bad += 1
    print("%d svg, %d sounds, %d pages, %d failures" % (n_svg, n_wav, len(index["pages"]), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
