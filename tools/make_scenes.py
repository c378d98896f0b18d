#!/usr/bin/env python3
"""Writes data/scenes/GamePlay.json, the studio scene, from the description below.

    python3 tools/make_scenes.py            # writes the scene
    python3 tools/make_scenes.py --check    # fails when the committed file is stale

The repetitive parts (ten walk cycles, eleven body parts, twenty-four design
buttons) are loops here rather than hand-written JSON. The tattoo work (pain
meter, bars, hands, cameras, painting) lives in tools/scenes_tattoo_work.py:
when that module exists, `add_tattoo_work(scene, ctx)` is called after the
walk-in is built, so it can add objects, components and bindings of its own.

Helper API (all on `ctx` too, for scenes_tattoo_work.py)
---------------------------------------------------------
  obj(name, parent=None, pos=None, scale=None, rot=None, active=True, tag=None, rect=None)
      New object under `parent` (an object dict, or None for a root); returns it.
      `rect` is a dict of RectTransform keys (size, anchor, anchorMin, anchorMax, pivot).
  ui(name, parent, size, pos=(0, 0), anchor=None, pivot=None, active=True, scale=None)
      An object with a rectangle; anchor and pivot default to the centre, which
      is what anything that may carry a collider later wants.
  comp(o, type, enabled=True, **fields)      adds a component to o; returns its dict
  image(name, parent, sprite, pos=(0, 0), size=None, active=True, color=None, raycast=None)
      ui() plus an Image; size defaults to the sprite's own pixel size.
  text(name, parent, string, size, pos=(0, 0), font_size=36, color="#2a1a16", align=4)
  button(name, parent, sprite, pos, size=None, label=None, active=True)
      image() plus a Button whose target graphic is that image.
  audio(name, parent, clip, **fields)        an object with an AudioSource
  bind(src, event, dst, call, arg=None)      a scene binding; src and dst are
      object dicts or paths; event "Button.onClick", call "Type.Operation".
  path(o)                                    the object's path from the scene root
  find(path)                                 the object dict at a path
  component(o, type, index=0)                the index-th component dict of a type on o
  sprite_size(file)                          native pixel size of an SVG under data/
  ref(o, index=None)                         a component reference value for a field

  ctx.director   the SelectedLevelCustomers component dict: set the tattoo-work
                 fields on it (PainMeter, TattoProgressBar, tattoesSprites ...).
  ctx.objects    the named objects below, by key.
  ctx.BODY_PARTS, ctx.CATEGORIES, ctx.KINDS

Object paths (keys of ctx.objects in brackets)
----------------------------------------------
  GameManager                              [director]   SelectedLevelCustomers
  Main Camera                              [camera]     tagged MainCamera, at (0, 0, -10)
  GameCanvas                               [game_canvas] world-space canvas, scale 0.01,
                                                        1920x1080 reference pixels, centre origin
  GameCanvas/Studio                        [studio]     MainBgObj: Animation "Anim-0", "Anim-1"
  GameCanvas/Studio/Background
  GameCanvas/Studio/Door                   [door]       Image; SpriteAnimation 0 opens, 1 closes
  GameCanvas/Studio/Chair
  GameCanvas/Studio/Customer               [customer]   MainCustomerObj: Animation "CAnim-0", "CAnim-1"
  GameCanvas/Studio/Customer/CurrentCustomer [current_customer] Image + 10 SpriteAnimations
                                                        (front walk of kind k at k, side walk at k + 5)
  GameCanvas/DimLight                      [dim_light]  inactive
  GameCanvas/BodySelectionPanel            [body_selection_panel] inactive
  GameCanvas/BodySelectionPanel/BodyParts/<Part>        [body_parts] list of 11, inactive, in
        BODY_PARTS order (Arm ... Cheek); each has an Image and a disabled Animator
        (default state "Design", clips/bodypart_design.json) and these children:
    <Part>/Ink                             child 0, the inking layer T (no image yet)
    <Part>/Ink/Design                      T's child 0, inactive
    <Part>/Ink/Blood                       T's child 1, inactive
    <Part>/StencilHolder                   child 1
    <Part>/StencilHolder/Stencil           its child 0, the stencil S: Image, disabled
    <Part>/StencilHolder/Stencil/Guide     S's child 0
    <Part>/StencilHolder/Stencil/Sticker   S's child 1, the sticker K: inactive, Image and a
                                           disabled one-shot SpriteAnimation of the peel frames
  GameCanvas/Attendant                     [attendant]  inactive
  Canvas                                   [canvas]     overlay canvas, sortingOrder 10
  Canvas/TattooSelectionPanel              [selection_panel] inactive
  Canvas/TattooSelectionPanel/Categories/Category<c>    [category_buttons] Image + Button,
                                           onClick -> TattoCatagorySelectikon(c)
  Canvas/TattooSelectionPanel/Designs      [scroll]     ScrollRect (TattoPanelScrolRect)
  Canvas/TattooSelectionPanel/Designs/<Category>        [panels] inactive, one per category
  Canvas/TattooSelectionPanel/Designs/<Category>/Design<i>  Image + Button,
                                           onClick -> OnClickDragTattoOn(c * 4 + i);
                                           child "Picture" shows the design
  Canvas/Register                          [register]   inactive appointment register
  Canvas/Conversation                      [conversation] inactive; the director shows it
  Canvas/Conversation/Dialogue             [dialogue]   DialogueManager
  Canvas/Conversation/Dialogue/Panel       [conversation_ui]
  Canvas/Conversation/Dialogue/Panel/{Oskel,Brannic,Tuvio}         speakers' pictures
  Canvas/Conversation/Dialogue/Panel/Tuvio/Face          [dialog_customer_image]
  Canvas/Conversation/Dialogue/Panel/{Oskel,Brannic,Tuvio}Bubble/Text
  Canvas/Conversation/Dialogue/Panel/{Next,Skip}
  Sounds/{Tap,Click,Popup,Machine,Sanitize,Complete,Music}   [sounds] AudioSources
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
DATA = os.path.join(ROOT, "data")
OUT = os.path.join(DATA, "scenes", "GamePlay.json")

# Index order is game data: the director picks body parts 0-4 for some
# customers and 6-10 for others, and the appointments name them by number.
BODY_PARTS = ["arm", "forearm", "shoulder", "back", "chest", "neck", "hand", "thigh", "calf", "ankle", "cheek"]
CATEGORIES = ["flowers", "animals", "script", "tribal", "skulls", "hearts"]
KINDS = 5
APPOINTMENTS = 10
DESIGNS_PER_CATEGORY = 4

# ---------------------------------------------------------------- framework

scene = {
    "comment": "Generated by tools/make_scenes.py; edit the generator, not this file.",
    "objects": [],
    "bindings": [],
}
_parent_of = {}  # id(object dict) -> parent dict or None


def title(word):
    return word[:1].upper() + word[1:]


def path(o):
    parts = []
    while o is not None:
        parts.append(o["name"])
        o = _parent_of[id(o)]
    return "/".join(reversed(parts))


def _as_path(o):
    return o if isinstance(o, str) else path(o)


def find(p):
    names = p.split("/")
    level = scene["objects"]
    found = None
    for n in names:
        found = next((o for o in level if o["name"] == n), None)
        if found is None:
            raise KeyError("no object at " + p)
        level = found.get("children", [])
    return found


def obj(name, parent=None, pos=None, scale=None, rot=None, active=True, tag=None, rect=None):
    if "/" in name:
        raise ValueError("object names may not contain '/': " + name)
    siblings = scene["objects"] if parent is None else parent.setdefault("children", [])
    if any(s["name"] == name for s in siblings):
        raise ValueError("two objects at " + (path(parent) + "/" if parent else "") + name)
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if rect is not None:
        o["rect"] = rect
    siblings.append(o)
    _parent_of[id(o)] = parent
    return o


def ui(name, parent, size, pos=(0, 0), anchor=None, pivot=None, active=True, scale=None):
    rect = {"size": [size[0], size[1]]}
    if anchor is not None:
        rect["anchor"] = list(anchor)
    if pivot is not None:
        rect["pivot"] = list(pivot)
    return obj(name, parent, pos=pos, active=active, rect=rect, scale=scale)


def comp(o, type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    c.update(fields)
    o.setdefault("components", []).append(c)
    return c


def component(o, type_name, index=0):
    found = [c for c in o.get("components", []) if c["type"] == type_name]
    return found[index]


def ref(o, index=None):
    return _as_path(o) if index is None else {"path": _as_path(o), "index": index}


_sizes = {}


def sprite_size(file):
    if file not in _sizes:
        full = os.path.join(DATA, file)
        with open(full, encoding="utf-8") as f:
            head = f.read(4096)
        m = re.search(r"<svg[^>]*?\swidth=\"(\d+)\"[^>]*?\sheight=\"(\d+)\"", head, re.S)
        if not m:
            raise ValueError(file + ": no pixel width and height on the svg element")
        _sizes[file] = (int(m.group(1)), int(m.group(2)))
    return _sizes[file]


def image(name, parent, sprite, pos=(0, 0), size=None, active=True, color=None, raycast=None, scale=None):
    if size is None:
        size = sprite_size(sprite) if sprite else (100, 100)
    o = ui(name, parent, size, pos, active=active, scale=scale)
    fields = {}
    if sprite:
        fields["sprite"] = sprite
    if color is not None:
        fields["color"] = color
    if raycast is not None:
        fields["raycastTarget"] = raycast
    comp(o, "Image", **fields)
    return o


def text(name, parent, string, size, pos=(0, 0), font_size=36, color="#2a1a16", align=4, font=None):
    o = ui(name, parent, size, pos)
    fields = {"text": string, "fontSize": font_size, "color": color, "alignment": align}
    if font:
        fields["font"] = font
    comp(o, "Text", **fields)
    return o


def button(name, parent, sprite, pos, size=None, label=None, active=True, font_size=40):
    o = image(name, parent, sprite, pos, size, active=active)
    comp(o, "Button", targetGraphic=path(o))
    if label:
        w, h = o["rect"]["size"]
        text("Label", o, label, (w - 20, h - 20), font_size=font_size, font="DejaVuSans-Bold")
    return o


def audio(name, parent, clip, **fields):
    o = obj(name, parent)
    comp(o, "AudioSource", clip=clip, **fields)
    return o


def bind(src, event, dst, call, arg=None):
    b = {"from": _as_path(src), "event": event, "to": _as_path(dst), "call": call}
    if arg is not None:
        b["arg"] = arg
    scene["bindings"].append(b)
    return b


class Context:
    pass


ctx = Context()
for _f in (obj, ui, comp, component, ref, sprite_size, image, text, button, audio, bind, path, find, title):
    setattr(ctx, _f.__name__, _f)
ctx.scene = scene
ctx.objects = {}
ctx.BODY_PARTS, ctx.CATEGORIES, ctx.KINDS = BODY_PARTS, CATEGORIES, KINDS

# ---------------------------------------------------------------- the walk-in

# Colours from the art's palette.
DARK_TEAL = "#1d5b60"
LIGHT_CREAM = "#fbf3e1"
OUTLINE = "#2a1a16"

# The director comes first, so its start-up runs before anything it drives.
manager = obj("GameManager")
director = comp(manager, "SelectedLevelCustomers")
ctx.director = director
ctx.objects["director"] = manager

camera = obj("Main Camera", pos=(0, 0, -10), tag="MainCamera")
comp(camera, "Camera", orthographicSize=5.4)
ctx.objects["camera"] = camera

# The studio itself: 1920x1080 reference pixels on a world-space canvas at
# 0.01, so it fills the main camera's 19.2 x 10.8 units exactly.
game_canvas = obj("GameCanvas", pos=(0, 0, 0), scale=0.01, rect={"size": [1920, 1080]})
comp(game_canvas, "Canvas", renderMode=2, worldCamera="Main Camera")
ctx.objects["game_canvas"] = game_canvas

studio = ui("Studio", game_canvas, (1920, 1080))
comp(studio, "Animation", clips=["clips/Anim-0.json", "clips/Anim-1.json"])
image("Background", studio, "sprites/studio/background.svg", raycast=False)
ctx.objects["studio"] = studio

# Door opening in the room art: x 90..390, y 280..800 (top-left origin).
door = image("Door", studio, "sprites/studio/door_open_0.svg", pos=(-720, 0), raycast=False)
comp(door, "SpriteAnimation", enabled=False, loop=False, framerate=12,
     frames=["sprites/studio/door_open_%d.svg" % i for i in range(6)])
comp(door, "SpriteAnimation", enabled=False, loop=False, framerate=12,
     frames=["sprites/studio/door_close_%d.svg" % i for i in range(6)])
ctx.objects["door"] = door

# The chair stands at (1300, 330) in the room art.
image("Chair", studio, "sprites/studio/chair.svg", pos=(540, -75), raycast=False)

# Starts where CAnim-0 starts: in the doorway.
customer = ui("Customer", studio, (260, 560), pos=(-720, -30), scale=0.85)
comp(customer, "Animation", clips=["clips/CAnim-0.json", "clips/CAnim-1.json"])
ctx.objects["customer"] = customer
# Invisible until CAnim-0 fades the customer in at the door.
current = image("CurrentCustomer", customer, None, size=(260, 560), color=[1, 1, 1, 0], raycast=False)
for walk in ("front", "side"):
    for k in range(KINDS):
        comp(current, "SpriteAnimation", enabled=False, loop=True, framerate=10,
             frames=["sprites/customers/kind%d_%s_%d.svg" % (k, walk, i) for i in range(6)])
ctx.objects["current_customer"] = current

dim = image("DimLight", game_canvas, "sprites/studio/dim_light.svg", active=False, raycast=False)
ctx.objects["dim_light"] = dim

# The body-part close-ups, on the dark teal backdrop, left of the selection panel.
body_panel = image("BodySelectionPanel", game_canvas, "sprites/ui/white.svg", size=(1040, 820), pos=(-300, 0),
                   color=DARK_TEAL, active=False, raycast=False)
ctx.objects["body_selection_panel"] = body_panel
body_holder = ui("BodyParts", body_panel, (1040, 820))
body_parts = []
for name in BODY_PARTS:
    part = image(title(name), body_holder, "sprites/bodyparts/%s.svg" % name, active=False, raycast=False)
    comp(part, "Animator", enabled=False, defaultState="Design",
         states=[{"name": "Design", "clip": "clips/bodypart_design.json"}])
    ink = ui("Ink", part, (320, 320))
    ui("Design", ink, (320, 320), active=False)
    ui("Blood", ink, (360, 360), active=False)
    holder = ui("StencilHolder", part, (360, 360))
    stencil = image("Stencil", holder, None, size=(320, 320), raycast=False)
    component(stencil, "Image")["enabled"] = False
    ui("Guide", stencil, (320, 320))
    sticker = image("Sticker", stencil, "sprites/bodyparts/sticker.svg", active=False)
    comp(sticker, "SpriteAnimation", enabled=False, loop=False, framerate=12,
         frames=["sprites/bodyparts/sticker_peel_%d.svg" % i for i in range(6)])
    body_parts.append(part)
ctx.objects["body_parts"] = body_parts

attendant = image("Attendant", game_canvas, "sprites/studio/attendant.svg", pos=(-790, -240), active=False, raycast=False)
ctx.objects["attendant"] = attendant

# ---- the interface

canvas = obj("Canvas", rect={"size": [1920, 1080]})
comp(canvas, "Canvas", renderMode=0, sortingOrder=10)
ctx.objects["canvas"] = canvas

# Tattoo selection: six category buttons over a scroll view of design panels.
selection = image("TattooSelectionPanel", canvas, "sprites/ui/panel.svg", size=(580, 1040), pos=(650, 0), active=False)
ctx.objects["selection_panel"] = selection
categories = ui("Categories", selection, (540, 360), pos=(0, 320))
category_buttons = []
for c, cat in enumerate(CATEGORIES):
    col, row = c % 3, c // 3
    b = button("Category%d" % c, categories, "sprites/ui/category_%s_unpressed.svg" % cat,
               pos=(-175 + 175 * col, 85 - 170 * row), size=(160, 160))
    bind(b, "Button.onClick", manager, "SelectedLevelCustomers.TattoCatagorySelectikon", c)
    category_buttons.append(b)
ctx.objects["category_buttons"] = category_buttons

scroll = ui("Designs", selection, (520, 560), pos=(0, -190))
comp(scroll, "ScrollRect", horizontal=False, vertical=True)
ctx.objects["scroll"] = scroll
panels = []
for c, cat in enumerate(CATEGORIES):
    panel = ui(title(cat), scroll, (520, 560), active=False)
    for i in range(DESIGNS_PER_CATEGORY):
        col, row = i % 2, i // 2
        d = button("Design%d" % i, panel, "sprites/ui/design_button_bg.svg", pos=(-130 + 260 * col, 140 - 280 * row))
        image("Picture", d, "sprites/tattoos/%s_%d.svg" % (cat, i), size=(180, 180), raycast=False)
        bind(d, "Button.onClick", manager, "SelectedLevelCustomers.OnClickDragTattoOn", c * DESIGNS_PER_CATEGORY + i)
    panels.append(panel)
ctx.objects["panels"] = panels

# The appointment register of challenge mode; its controls come with the challenge mode.
register = image("Register", canvas, "sprites/ui/panel.svg", active=False)
text("Title", register, "Appointments", (800, 90), pos=(0, 250), font_size=56, font="DejaVuSans-Bold")
ctx.objects["register"] = register

# ---- the conversation

conversation = ui("Conversation", canvas, (1920, 1080), active=False)
ctx.objects["conversation"] = conversation
dialogue = ui("Dialogue", conversation, (1920, 1080))
ctx.objects["dialogue"] = dialogue
conv_panel = image("Panel", dialogue, "sprites/ui/white.svg", size=(1840, 420), pos=(0, -320), color=[0.1, 0.06, 0.05, 0.55])
ctx.objects["conversation_ui"] = conv_panel

SPEAKER_AT = (-700, 10)
BUBBLE_AT = (40, 20)


def speaker_bubble(name):
    bubble = image(name + "Bubble", conv_panel, "sprites/ui/speech_bubble.svg", pos=BUBBLE_AT, raycast=False)
    text("Text", bubble, "", (620, 160), font_size=34, color=OUTLINE)
    return bubble


oskel = image("Oskel", conv_panel, "sprites/studio/attendant.svg", pos=SPEAKER_AT, size=(190, 380), raycast=False)
oskel_bubble = speaker_bubble("Oskel")
brannic = image("Brannic", conv_panel, "sprites/studio/attendant_tattoo.svg", pos=SPEAKER_AT, size=(190, 380), raycast=False,
                active=False)
brannic_bubble = speaker_bubble("Brannic")
brannic_bubble["active"] = False
# The customer's frame; the face inside it is the picture of the kind who came in.
tuvio = image("Tuvio", conv_panel, "sprites/ui/button_small.svg", pos=SPEAKER_AT, size=(340, 340), raycast=False, active=False)
face = image("Face", tuvio, "sprites/customers/kind0_dialog.svg", size=(300, 300), raycast=False)
ctx.objects["dialog_customer_image"] = face
tuvio_bubble = speaker_bubble("Tuvio")
tuvio_bubble["active"] = False

next_button = button("Next", conv_panel, "sprites/ui/button.svg", pos=(720, -110), size=(300, 100), label="Next")
skip_button = button("Skip", conv_panel, "sprites/ui/button_small.svg", pos=(820, 130), size=(110, 110), label="Skip",
                     font_size=28)

# Who talks after each line is the name in the second place.
LINES = {
    "Oskel": [
        ("Welcome to the studio! Is this your first tattoo?", "Tuvio"),
        ("Before anything else, please read the consent form. Sign only if you are sure, and ask us about anything.", "Tuvio"),
        ("You are in good hands. Take a seat in the chair whenever you are ready.", "Brannic"),
    ],
    "Brannic": [
        ("That is completely normal. I'm Brannic, and I'll be your artist today.", "Tuvio"),
        ("It stings a little, like a scratch. Tell me any time you need a break and we stop.", "Oskel"),
        ("Great. Afterwards keep it clean, moisturise lightly, and no swimming or strong sun for two weeks.", "Tuvio"),
    ],
    "Tuvio": [
        ("It is... and honestly, I'm a bit nervous.", "Brannic"),
        ("Will it hurt much?", "Brannic"),
        ("I've read it and I'm sure. Let's do it!", "Brannic"),
        ("Clean, moisturise, no sun. Got it. Thank you both!", "Oskel"),
    ],
}
speakers = [
    ("Oskel", oskel, oskel_bubble, "sprites/studio/attendant.svg"),
    ("Brannic", brannic, brannic_bubble, "sprites/studio/attendant_tattoo.svg"),
    ("Tuvio", tuvio, tuvio_bubble, "sprites/ui/button_small.svg"),
]
comp(dialogue, "DialogueManager",
     conversation_Members_Name=[s[0] for s in speakers],
     conversation_Members_List=[{
         "member_Name": name,
         "member_Image": path(picture),
         "member_Text_Image": path(bubble),
         "member_Text_Box": path(bubble) + "/Text",
         "member_Image_Sprite": sprite,
         "member_Dialogues": [{"conversationMembersEnum": who, "member_Dialogue_Text": line} for line, who in LINES[name]],
     } for name, picture, bubble, sprite in speakers],
     ConversationUI=path(conv_panel),
     Next_Button=path(next_button),
     Skip_Button=path(skip_button))

# ---- sounds

sounds = obj("Sounds")
ctx.objects["sounds"] = {
    "Tap": audio("Tap", sounds, "sounds/tap.wav"),
    "Click": audio("Click", sounds, "sounds/click.wav"),
    "Popup": audio("Popup", sounds, "sounds/popup.wav"),
    "Machine": audio("Machine", sounds, "sounds/machine.wav"),
    "Sanitize": audio("Sanitize", sounds, "sounds/sanitize.wav"),
    "Complete": audio("Complete", sounds, "sounds/complete.wav"),
    "Music": audio("Music", sounds, "sounds/music_gameplay.wav", loop=True, playOnAwake=True, volume=0.5),
}
# A soft pop when the talk is over, whichever way it ended.
bind(dialogue, "DialogueManager.OnCompleteEvent", ctx.objects["sounds"]["Popup"], "AudioSource.Play")

# ---- the director's references

director.update({
    "customerType": ["sprites/customers/kind%d_front_0.svg" % k for k in range(KINDS)],
    "Dps": ["sprites/customers/appointment_%d.svg" % a for a in range(APPOINTMENTS)],
    "DialogCustomersImages": ["sprites/customers/kind%d_dialog.svg" % k for k in range(KINDS)],
    "SittingCustomerImages": ["sprites/customers/kind%d_sitting.svg" % k for k in range(KINDS)],
    "currentCustomerStaticSprite": ["sprites/customers/kind%d_static.svg" % k for k in range(KINDS)],
    "PressedTattoCatagoriesSprites": ["sprites/ui/category_%s_pressed.svg" % c for c in CATEGORIES],
    "UnPressedTattoCatagoriesSprites": ["sprites/ui/category_%s_unpressed.svg" % c for c in CATEGORIES],
    "tattoesSprites": ["sprites/tattoos/%s_%d.svg" % (c, i) for c in CATEGORIES for i in range(DESIGNS_PER_CATEGORY)],
    "tattoPages": ["pages/%s_%d.json" % (c, i) for c in CATEGORIES for i in range(DESIGNS_PER_CATEGORY)],
    "BodyParts": [path(p) for p in body_parts],
    "TattoCatagoriesButtons": [path(b) for b in category_buttons],
    "TattoPanels": [path(p) for p in panels],
    "Register": path(register),
    "Conversation": path(conversation),
    "Door": path(door),
    "BodySelectionPanel": path(body_panel),
    "TattoPanelScrolRect": path(scroll),
    "TattoSelectionPanel": path(selection),
    "currentCustomer": path(current),
    "DialogCustomerImage": path(face),
    "DimLight": path(dim),
    "Attendant": path(attendant),
    "MainCustomerObj": path(customer),
    "MainBgObj": path(studio),
    "BgAnim": path(studio),
    "CustomerAnim": path(customer),
    "TapSound": "Sounds/Tap",
    "MachineSound": "Sounds/Machine",
    "HandSanitizingSound": "Sounds/Sanitize",
    "TattooCompleteSound": "Sounds/Complete",
})

# ---------------------------------------------------------------- the tattoo work

try:
    from scenes_tattoo_work import add_tattoo_work
except ModuleNotFoundError as missing:
    if missing.name != "scenes_tattoo_work":
        raise
    add_tattoo_work = None
if add_tattoo_work is not None:
    add_tattoo_work(scene, ctx)

# ---------------------------------------------------------------- the painting step

from scenes_painting import add_painting  # noqa: E402

add_painting(scene, ctx)

from scenes_ads import add_ads  # noqa: E402

add_ads(scene, ctx)

# ---------------------------------------------------------------- output


def check(objects, where="objects"):
    # Mistakes the engine would only report at load time, caught here with the object's path.
    for i, o in enumerate(objects):
        at = "%s[%d] (%s)" % (where, i, o.get("name"))
        for j, c in enumerate(o.get("components", [])):
            if not isinstance(c.get("type"), str):
                raise ValueError("%s.components[%d]: \"type\" names the component type; an Image's own type "
                                 "field cannot be set from a scene file" % (at, j))
            if "enabled" in c and not isinstance(c["enabled"], bool):
                raise ValueError("%s.components[%d]: \"enabled\" is true or false" % (at, j))
        check(o.get("children", []), at + ".children")


def render():
    check(scene["objects"])
    return json.dumps(scene, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    text_out = render()
    if "--check" in argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text_out:
                print("data/scenes/GamePlay.json is stale: run python3 tools/make_scenes.py", file=sys.stderr)
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text_out)
    print("wrote", os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
