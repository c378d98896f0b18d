#!/usr/bin/env python3
"""This engine beside a peer engine on the same two micro cases, side by side:

  * an empty project, exec to the first frame shown (median of --runs starts);
  * 300 alpha-blended sprites (a 96x72 picture with soft edges, a 20x15 grid
    of overlapping copies) in a 1280x720 window at 60 frames a second: CPU
    time a frame, over all threads, for --seconds.

Both run under the same X display (run it under xvfb-run), pinned to the same
core (--core), with the same present-time probe (first_frame_shim.c, around
SDL_RenderPresent and glXSwapBuffers). The peer is Debian's godot3 package
(its 2D renderer, GLES2, on Mesa's llvmpipe): left out, with a note, when
`godot3` is not installed (apt-get install -y godot3).

  xvfb-run -a -s "-screen 0 1280x720x24" bench/peer_bench.py build/tattoo-studio [--core 9]
"""
import argparse
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = 300
PICTURE_W, PICTURE_H = 96, 72
STEP_X, STEP_Y = 64, 48  # 20 across, 15 down: they overlap, as a busy 2D scene does


def sprite_png():
    """A white-to-orange disc fading out at its rim: every pixel needs blending."""
    rows = []
    cx, cy = (PICTURE_W - 1) / 2, (PICTURE_H - 1) / 2
    for y in range(PICTURE_H):
        row = bytearray([0])
        for x in range(PICTURE_W):
            d = ((x - cx) / cx) ** 2 + ((y - cy) / cy) ** 2
            a = max(0.0, min(1.0, 1.2 - d)) * 0.8
            row += bytes([255, 160 + int(95 * max(0.0, 1 - d)), 64, int(a * 255)])
        rows.append(bytes(row))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", PICTURE_W, PICTURE_H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def positions():
    return [((i % 20) * STEP_X, (i // 20) * STEP_Y) for i in range(SPRITES)]


def our_data(folder):
    """A data folder of two scenes: Empty (a camera) and Sprites (300 images on a 1280x720 canvas)."""
    os.makedirs(os.path.join(folder, "scenes"))
    os.makedirs(os.path.join(folder, "sprites"))
    with open(os.path.join(folder, "sprites", "peer.png"), "wb") as f:
        f.write(sprite_png())
    camera = {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 3.6}]}
    images = [{"name": f"Sprite{i}", "position": [x, 720 - PICTURE_H - y],
               "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [PICTURE_W, PICTURE_H]},
               "components": [{"type": "Image", "sprite": "sprites/peer.png"}]} for i, (x, y) in enumerate(positions())]
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": images}
    scenes = {"Empty": {"objects": [camera]}, "Sprites": {"objects": [camera, canvas]}}
    for name, scene in scenes.items():
        with open(os.path.join(folder, "scenes", name + ".json"), "w") as f:
            json.dump(scene, f)
    with open(os.path.join(folder, "scenes", "build.json"), "w") as f:
        json.dump({"scenes": list(scenes)}, f)


PEER_SCRIPT = """extends Node2D
var frames = 0
var seconds = 0.0
func _ready():
    Engine.target_fps = 60
    seconds = float(OS.get_environment("PEER_SECONDS"))
    var count = int(OS.get_environment("PEER_SPRITES"))
    if count == 0:
        return
    var picture = Image.new()
    picture.load("res://peer.png")
    var texture = ImageTexture.new()
    texture.create_from_image(picture)
    for i in range(count):
        var s = Sprite.new()
        s.texture = texture
        s.centered = false
        s.position = Vector2((i % 20) * STEP_X, (i / 20) * STEP_Y)
        add_child(s)
func _process(_delta):
    frames += 1
    if OS.get_ticks_msec() >= seconds * 1000.0:
        get_tree().quit()
""".replace("STEP_X", str(STEP_X)).replace("STEP_Y", str(STEP_Y))

PEER_PROJECT = """config_version=4
[application]
config/name="peer"
run/main_scene="res://Main.tscn"
[display]
window/size/width=1280
window/size/height=720
window/vsync/use_vsync=false
[rendering]
quality/driver/driver_name="GLES2"
"""

PEER_SCENE = """[gd_scene load_steps=2 format=2]
[ext_resource path="res://Main.gd" type="Script" id=1]
[node name="Main" type="Node2D"]
script = ExtResource( 1 )
"""


def peer_project(folder):
    os.makedirs(folder)
    for name, text in (("project.godot", PEER_PROJECT), ("Main.gd", PEER_SCRIPT), ("Main.tscn", PEER_SCENE)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    with open(os.path.join(folder, "peer.png"), "wb") as f:
        f.write(sprite_png())


def build_shim(folder):
    shim = os.path.join(folder, "first_frame_shim.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-DTATTOO_PROBE_GLX", "-o", shim, os.path.join(HERE, "first_frame_shim.c"), "-ldl"], check=True)
    return shim


def probe_run(args, shim, core, env_extra, cwd=None):
    """Runs one start pinned to a core: (exec to first frame ms or None, CPU s, frames shown)."""
    with tempfile.TemporaryDirectory() as tmp:
        mark, presents = os.path.join(tmp, "first-frame"), os.path.join(tmp, "presents")
        env = dict(os.environ, LD_PRELOAD=shim, TATTOO_FIRST_FRAME_FILE=mark, TATTOO_PRESENT_FILE=presents, SDL_AUDIODRIVER="dummy",
                   LP_NUM_THREADS="1", **env_extra)
        env["TATTOO_EXEC_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
        proc = subprocess.Popen(["taskset", "-c", str(core)] + args, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(proc.pid, 0)
        first = float(open(mark).read()) if os.path.exists(mark) else None
        shown = 0
        if os.path.exists(presents):
            for line in open(presents):
                if line.startswith("presents "):
                    shown = int(line.split()[1])
        return first, usage.ru_utime + usage.ru_stime, shown


def measure(name, start_args, sprite_args, shim, o):
    starts = [probe_run(start_args(), shim, o.core, {"PEER_SPRITES": "0", "PEER_SECONDS": "0.5"})[0] for _ in range(o.runs)]
    starts = [s for s in starts if s is not None]
    costs = []
    for _ in range(o.frame_runs):
        _, cpu, shown = probe_run(sprite_args(), shim, o.core, {"PEER_SPRITES": str(SPRITES), "PEER_SECONDS": str(o.seconds)})
        if shown:
            costs.append((cpu * 1000 / shown, shown / o.seconds))
    return {"name": name,
            "first": statistics.median(starts) if starts else None,
            "frame": statistics.median(c[0] for c in costs) if costs else None,
            "fps": statistics.median(c[1] for c in costs) if costs else None}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--core", type=int, default=int(os.environ.get("TATTOO_BENCH_CORE", (os.cpu_count() or 1) - 1)))
    ap.add_argument("--runs", type=int, default=7, help="starts of the empty project")
    ap.add_argument("--frame-runs", type=int, default=3, help="runs of the sprite case")
    ap.add_argument("--seconds", type=float, default=5)
    ap.add_argument("--peer", default="godot3")
    o = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("peer_bench: no DISPLAY (run it under xvfb-run)")
    print("load average %.1f %.1f %.1f on %d cores; each run pinned with taskset -c %d" % (*os.getloadavg(), os.cpu_count(), o.core))
    results = []
    with tempfile.TemporaryDirectory() as tmp:
        shim = build_shim(tmp)
        data = os.path.join(tmp, "data")
        our_data(data)
        save = os.path.join(tmp, "save")
        cache = os.path.join(tmp, "cache")
        ours = lambda scene, seconds: (lambda: [o.exe, "--data", data, "--scene", scene, "--save-dir", save, "--seconds", str(seconds),
                                                 "--renderer", "software", "--width", "1280", "--height", "720"])
        os.environ["XDG_CACHE_HOME"] = cache
        results.append(measure("this engine (software renderer)", ours("Empty", 0.5), ours("Sprites", o.seconds), shim, o))
        peer = shutil.which(o.peer)
        if peer:
            version = subprocess.run([peer, "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode().strip()
            project = os.path.join(tmp, "peer")
            peer_project(project)
            run = lambda: [peer, "--path", project, "--resolution", "1280x720", "--audio-driver", "Dummy"]
            results.append(measure(f"{o.peer} {version} (GLES2, llvmpipe)", run, run, shim, o))
        else:
            print(f"{o.peer} is not installed (apt-get install -y {o.peer}): only this engine is measured")
    print(f"{'engine':44s} {'empty project, exec to first frame':>36s} {'300 alpha sprites, CPU a frame':>32s}")
    for r in results:
        first = f"{r['first']:.0f} ms" if r["first"] is not None else "no frame"
        frame = f"{r['frame']:.2f} ms ({r['fps']:.0f} frames/s)" if r["frame"] is not None else "no frame"
        print(f"{r['name']:44s} {first:>36s} {frame:>32s}")
    if len(results) == 2 and all(r["first"] and r["frame"] for r in results):
        a, b = results
        print(f"this engine: {b['first'] / a['first']:.1f}x faster to a first frame, {b['frame'] / a['frame']:.1f}x cheaper a frame")


if __name__ == "__main__":
    main()
