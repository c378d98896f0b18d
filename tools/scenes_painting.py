"""The painting step of the studio scene: the colouring page, its camera, the
tray of inks, tools and brush sizes, undo and redo, and the page button the
director clicks once the tattoo is wiped.

Called by tools/make_scenes.py as add_painting(scene, ctx), after the tattoo
work (tools/scenes_tattoo_work.py), whose painting view it fills in:
  Canvas/PaintingView                the tray (the director shows it as BodyPartsSprites)
  Canvas/PaintingView/Frames         the body part's close-up behind the page
  Canvas/PaintingView/ZoomOut        the "Done" zoom-out (the autoplay bot taps it)
  Canvas/PaintingView/TattooSize     the tattoo-size slider
When the tattoo work has not made them, they are made here.

What this adds:
  PaintingPage                       a root, hidden until the page button opens it
  PaintingPage/PaintCamera           Camera + PaintScreenCamera: sees the page far
                                     off in the world, in the screen area of PaintArea
  PaintingPage/PageCanvas            world-space canvas (sortingOrder 11, over the tray)
  PaintingPage/PageCanvas/Page       RawImage + PaintCanvas
  Canvas/PaintingView/PaintArea      RectToCanvasPosition: where on the screen the page is
  Canvas/PaintingView/Palette/Ink<i> one button per ink of the palette
  Canvas/PaintingView/Tools/{Fill,Brush,Eraser}
  Canvas/PaintingView/BrushSizes/Size<i>
  Canvas/PaintingView/{Undo,Redo}    with their active-button controllers
  PaintingControl                    PageButton, published when it starts
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))


def _palette():
    # The inks of engine::paint::defaultPalette(), in order, read from the engine's
    # own list: the swatches select them by index, so the two must not drift apart.
    with open(os.path.join(HERE, "..", "platform", "paint", "colour.cpp"), encoding="utf-8") as f:
        found = re.findall(r'\{"[^"]+",\s*\{(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}\}', f.read())
    if len(found) < 16:
        raise ValueError("platform/paint/colour.cpp: expected the palette's inks, found %d" % len(found))
    return ["#%02x%02x%02x%02x" % tuple(int(v) for v in c) for c in found]


PALETTE = _palette()
BRUSH_DOTS = [10, 16, 26, 40]  # on-screen dots for kBrushDiameters 4, 8, 16, 32
TOOLS = ["Fill", "Brush", "Eraser"]  # PaintTool order
PAGE_SIDE = 512                      # the pages in data/pages are 512 x 512
FAR_AWAY = (10000, 10000)            # where the page lies in the world, away from the studio
OUTLINE = "#2a1a16"


def _find(ctx, path):
    try:
        return ctx.find(path)
    except KeyError:
        return None


def add_painting(scene, ctx):
    o = ctx.objects
    canvas, director = o["canvas"], ctx.director
    manager = o["director"]

    # ---- the tray: the tattoo work's painting view, or one of our own

    view = _find(ctx, "Canvas/PaintingView")
    if view is None:
        view = ctx.ui("PaintingView", canvas, (1920, 1080), active=False)
        director.setdefault("BodyPartsSprites", ctx.path(view))
    if _find(ctx, "Canvas/PaintingView/ZoomOut") is None:
        done = ctx.button("ZoomOut", view, "sprites/ui/button.svg", pos=(700, -300), size=(240, 100), label="Done")
        ctx.bind(done, "Button.onClick", manager, "SelectedLevelCustomers.TattooZoomOutInInvokeRepeating")
    if _find(ctx, "Canvas/PaintingView/TattooSize") is None and "TattooSizeSlider" not in director:
        slider = ctx.image("TattooSize", view, "sprites/ui/slider_bg.svg", pos=(-300, -430), size=(600, 48))
        handle = ctx.image("Handle", slider, "sprites/ui/slider_handle.svg", raycast=False)
        ctx.comp(slider, "Slider", minValue=1, maxValue=5, value=2.5714, handleRect=ctx.path(handle))
        ctx.bind(slider, "Slider.onValueChanged", manager, "SelectedLevelCustomers.TattooResize")
        director["TattooSizeSlider"] = ctx.path(slider)
    director.setdefault("tattoPages", ["pages/%s_%d.json" % (c, i) for c in ctx.CATEGORIES for i in range(4)])

    # ---- the page, far off in the world, seen by its own camera

    page_root = ctx.obj("PaintingPage", pos=(FAR_AWAY[0], FAR_AWAY[1], 0), active=False)
    camera = ctx.obj("PaintCamera", page_root, pos=(0, 0, -10))
    # Draws no background: what it frames is the page, on a canvas over the tray.
    ctx.comp(camera, "Camera", orthographicSize=PAGE_SIDE / 2, clearBackground=False, depth=1)
    # The zoom-out sizes this camera (slider value x 100), so the painted page shrinks with the studio.
    director["TattooCamera"] = ctx.path(camera)
    page_canvas = ctx.obj("PageCanvas", page_root, rect={"size": [PAGE_SIDE, PAGE_SIDE]})
    ctx.comp(page_canvas, "Canvas", renderMode=2, worldCamera=ctx.path(camera), sortingOrder=11)
    page = ctx.obj("Page", page_canvas, rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})
    ctx.comp(page, "RawImage", preserveAspect=True)
    # The skin shows through the unpainted paper, so the colours sit on the body part.
    ctx.comp(page, "PaintCanvas", page="pages/flowers_0.json", paperAlpha=0)
    ctx.comp(camera, "PaintScreenCamera", canvas=ctx.path(page), margin=0.02)
    page_ref = ctx.path(page)

    # The page covers the close-up of the body part, less a frame.
    area = ctx.ui("PaintArea", view, (860, 660), pos=(-300, 0))
    ctx.comp(area, "RectToCanvasPosition", ScreenCameraController=ctx.path(camera))

    # ---- inks, tools and brush sizes, right of the page

    palette = ctx.ui("Palette", view, (640, 420), pos=(580, 290))
    for i, colour in enumerate(PALETTE):
        col, row = i % 6, i // 6
        ink = ctx.image("Ink%d" % i, palette, "sprites/ui/palette_swatch.svg", pos=(-250 + 100 * col, 150 - 100 * row),
                        size=(84, 84), color=colour)
        ctx.comp(ink, "Button", targetGraphic=ctx.path(ink))
        ctx.bind(ink, "Button.onClick", page_ref, "PaintCanvas.SelectColour", i)

    tools = ctx.ui("Tools", view, (600, 90), pos=(580, 30))
    for i, name in enumerate(TOOLS):
        b = ctx.button(name, tools, "sprites/ui/button.svg", pos=(-190 + 190 * i, 0), size=(170, 80), label=name, font_size=30)
        ctx.bind(b, "Button.onClick", page_ref, "PaintCanvas.SelectTool", i)

    sizes = ctx.ui("BrushSizes", view, (500, 90), pos=(570, -70))
    for i, dot in enumerate(BRUSH_DOTS):
        b = ctx.button("Size%d" % i, sizes, "sprites/ui/button_small.svg", pos=(-180 + 120 * i, 0), size=(84, 84))
        ctx.image("Dot", b, "sprites/ui/palette_swatch.svg", size=(dot, dot), color=OUTLINE, raycast=False)
        ctx.bind(b, "Button.onClick", page_ref, "PaintCanvas.SelectBrushSize", i)

    for name, icon, controller, x in (("Undo", "icon_undo", "UndoActiveButtonController", 300),
                                      ("Redo", "icon_redo", "RedoActiveButtonController", 420)):
        b = ctx.button(name, view, "sprites/ui/button_small.svg", pos=(x, -170), size=(100, 100))
        ctx.image("Icon", b, "sprites/ui/%s.svg" % icon, size=(64, 64), raycast=False)
        # The controller adds the click itself and keeps the button off while there is nothing to do.
        ctx.comp(b, controller, Canvas=page_ref)

    # ---- the page button the director clicks

    control = ctx.obj("PaintingControl")
    closers = [p for p in ("Canvas/SuccessPanel", "Canvas/FailPanel") if _find(ctx, p) is not None]
    ctx.comp(control, "PageButton",
             canvas=page_ref,
             paintingView=ctx.path(view),
             paintingPage=ctx.path(page_root),
             mainInterface=ctx.path(canvas),
             closeWhenShown=closers)
    o["painting_view"], o["painting_page"], o["paint_canvas"] = view, page_root, page
