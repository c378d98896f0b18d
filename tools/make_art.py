#!/usr/bin/env python3
"""Regenerates every picture and painting page of the game under data/.

  python3 tools/make_art.py

Standard library only, no randomness without a fixed seed: running it twice
gives the same files byte for byte.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import bodyparts, designs, inkwork, people, shop, studio, ui   # noqa: E402
from art import screens as screen_art                              # noqa: E402
from art import palette as P                                       # noqa: E402
from art.svg import Pen, Writer                                    # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

WALK_FRAMES = 6
DOOR_FRAMES = 6
PEEL_FRAMES = 6


def studio_sprites(w):
    w.svg("sprites/studio/background.svg", 1920, 1080, studio.background())
    w.svg("sprites/studio/storefront.svg", 3840, 2160, studio.storefront())
    for k in range(DOOR_FRAMES):
        t = k / (DOOR_FRAMES - 1)
        w.svg("sprites/studio/door_open_%d.svg" % k, 300, 520, studio.door_frame(t))
        w.svg("sprites/studio/door_close_%d.svg" % k, 300, 520, studio.door_frame(1 - t))
    w.svg("sprites/studio/dim_light.svg", 1920, 1080, studio.dim_light())
    w.svg("sprites/studio/attendant.svg", 300, 600, studio.attendant())
    w.svg("sprites/studio/attendant_tattoo.svg", 300, 600, studio.attendant_tattoo())
    w.svg("sprites/studio/customer_popup.svg", 600, 400, studio.customer_popup())
    w.svg("sprites/studio/chair.svg", 400, 570, studio.chair(0, 0))


def customers(w):
    for k, look in enumerate(people.KINDS):
        base = "sprites/customers/kind%d" % k
        for f in range(WALK_FRAMES):
            # the front cycle starts half a step in so no two frames repeat
            w.svg("%s_front_%d.svg" % (base, f), 260, 560,
                  people.figure_front(Pen(130, 0), look, 2 * math.pi * (f + 0.5) / WALK_FRAMES))
            w.svg("%s_side_%d.svg" % (base, f), 260, 560,
                  people.figure_side(Pen(138, 0), look, 2 * math.pi * f / WALK_FRAMES))
        w.svg("%s_static.svg" % base, 260, 560, people.figure_side(Pen(138, 0), look, None))
        w.svg("%s_sitting.svg" % base, 320, 480, people.figure_sitting(Pen(0, 0), look))
        w.svg("%s_dialog.svg" % base, 400, 400, people.portrait(Pen(0, 0), look))
        # The faces the pain meter shows as the needle climbs, and the smile at the end.
        for mood in people.MOODS[1:]:
            w.svg("%s_%s.svg" % (base, mood), 400, 400, people.portrait(Pen(0, 0), look, mood=mood))
    # The register shows each appointment by its customer kind's portrait (kind<k>_dialog):
    # whoever the card shows is who walks in.


def body_parts(w):
    for name in bodyparts.NAMES:
        w.svg("sprites/bodyparts/%s.svg" % name, bodyparts.W, bodyparts.H, bodyparts.close_up(name))
        w.svg("sprites/bodyparts/%s_camera.svg" % name, bodyparts.W, bodyparts.H, bodyparts.camera_view(name))
    w.svg("sprites/bodyparts/sticker.svg", bodyparts.STICKER, bodyparts.STICKER, bodyparts.sticker())
    for k in range(PEEL_FRAMES):
        w.svg("sprites/bodyparts/sticker_peel_%d.svg" % k, bodyparts.STICKER, bodyparts.STICKER,
              bodyparts.sticker(k / (PEEL_FRAMES - 1)))


def tattoos_and_pages(w):
    size = 320
    s = size / float(designs.PAGE)
    names = []
    for tid, name, shapes, colours in designs.all_designs():
        w.svg("sprites/tattoos/%s.svg" % name, size, size,
              inkwork.shape_items(shapes, s, 0, 0, stroke=P.INK, sw=5, mode="ink"))
        w.svg("sprites/tattoos/%s_stencil.svg" % name, size, size,
              inkwork.shape_items(shapes, s, 0, 0, stroke=P.STENCIL, sw=2.5, mode="stencil"))
        page = designs.page_json(name, shapes, colours)
        w.text("pages/%s.json" % name, json.dumps(page, separators=(",", ":")) + "\n")
        names.append(name)
    w.text("pages/index.json", json.dumps({"pages": names}, indent=1) + "\n")


def interface(w):
    for cat in designs.CATEGORIES:
        w.svg("sprites/ui/category_%s_pressed.svg" % cat, 180, 180, ui.category_button(cat, True))
        w.svg("sprites/ui/category_%s_unpressed.svg" % cat, 180, 180, ui.category_button(cat, False))
    w.svg("sprites/ui/design_button_bg.svg", 220, 220, ui.design_button_bg())
    w.svg("sprites/ui/pain_meter.svg", 400, 240, ui.pain_meter())
    w.svg("sprites/ui/pain_needle.svg", 20, 180, ui.pain_needle())
    w.svg("sprites/ui/bar_bg.svg", 600, 48, ui.bar_bg())
    w.svg("sprites/ui/bar_fill.svg", 600, 48, ui.bar_fill())
    w.svg("sprites/ui/bar_plate.svg", 460, 96, ui.bar_plate())
    w.svg("sprites/ui/machine_hand.svg", 320, 420, ui.machine_hand())
    for kind in shop.NAMES:
        w.svg("sprites/ui/machine_hand_%s.svg" % kind, 320, 420, ui.machine_hand(kind))
    w.svg("sprites/ui/sanitizer_hand.svg", 320, 420, ui.sanitizer_hand())
    w.svg("sprites/ui/blood.svg", 360, 360, ui.blood())
    w.svg("sprites/ui/panel.svg", 900, 640, ui.panel())
    w.svg("sprites/ui/button.svg", 360, 120, ui.button())
    w.svg("sprites/ui/button_small.svg", 120, 120, ui.button_small())
    w.svg("sprites/ui/star_full.svg", 160, 160, ui.star(True))
    w.svg("sprites/ui/star_empty.svg", 160, 160, ui.star(False))
    for name in ui.ICON_NAMES:
        w.svg("sprites/ui/icon_%s.svg" % name, 96, 96, ui.icon(name))
    w.svg("sprites/ui/speech_bubble.svg", 700, 220, ui.speech_bubble())
    w.svg("sprites/ui/register_card.svg", 500, 160, ui.register_card())
    w.svg("sprites/ui/appointment_card.svg", 320, 420, ui.appointment_card())
    w.svg("sprites/ui/appointment_chosen.svg", 320, 420, ui.appointment_chosen())
    w.svg("sprites/ui/padlock.svg", 80, 80, ui.padlock())
    w.svg("sprites/ui/slider_bg.svg", 600, 48, ui.slider_bg())
    w.svg("sprites/ui/slider_handle.svg", 64, 64, ui.slider_handle())
    w.svg("sprites/ui/white.svg", 8, 8, ui.white())
    w.svg("sprites/ui/palette_swatch.svg", 64, 64, ui.palette_swatch())
    w.svg("sprites/ui/select_ring.svg", 112, 112, ui.select_ring())
    w.svg("sprites/ui/select_frame.svg", 250, 250, ui.select_frame(250, 250, 30))
    w.svg("sprites/ui/select_frame_wide.svg", 200, 110, ui.select_frame(200, 110, 28))
    w.svg("sprites/ui/label_plate.svg", 240, 56, ui.label_plate())
    w.svg("sprites/ui/hint_arrow.svg", 80, 100, ui.hint_arrow())


def shop_sprites(w):
    w.svg("sprites/shop/backdrop.svg", 1920, 1080, shop.backdrop())
    for name in shop.NAMES:
        w.svg("sprites/shop/machine_%s.svg" % name, shop.MACHINE_W, shop.MACHINE_H, shop.MACHINES[name]())
    for name in shop.PROPERTY_ICONS:
        w.svg("sprites/shop/property_%s.svg" % name, 96, 96, shop.property_icon(name))
    w.svg("sprites/shop/lock.svg", 120, 140, shop.lock())
    w.svg("sprites/shop/cash.svg", 96, 96, shop.cash())
    w.svg("sprites/shop/plus.svg", 96, 96, shop.plus())
    w.svg("sprites/shop/arrow_left.svg", 120, 160, shop.arrow(True))
    w.svg("sprites/shop/arrow_right.svg", 120, 160, shop.arrow(False))
    w.svg("sprites/shop/video.svg", 96, 96, shop.video())
    w.svg("sprites/shop/owned.svg", 300, 90, shop.owned_badge())
    w.svg("sprites/shop/price_tag.svg", 360, 110, shop.price_tag())


def screens(w):
    w.svg("sprites/ui/title_sign.svg", screen_art.SIGN[0], screen_art.SIGN[1], screen_art.title_sign())
    w.svg("sprites/ui/level_tile.svg", screen_art.TILE[0], screen_art.TILE[1], screen_art.level_tile())
    w.svg("sprites/ui/level_tile_locked.svg", screen_art.TILE[0], screen_art.TILE[1], screen_art.level_tile_locked())
    w.svg("sprites/ui/icon_lock.svg", 96, 96, screen_art.padlock())
    for name in screen_art.ICON_NAMES:
        w.svg("sprites/ui/icon_%s.svg" % name, 96, 96, screen_art.icon(name))


def main():
    w = Writer(DATA)
    studio_sprites(w)
    customers(w)
    body_parts(w)
    tattoos_and_pages(w)
    interface(w)
    shop_sprites(w)
    screens(w)
    for folder in sorted(w.counts):
        print("%-22s %4d files" % (folder, w.counts[folder]))
    print("total %d files, %.1f KB" % (sum(w.counts.values()), w.bytes / 1024.0))


if __name__ == "__main__":
    main()
