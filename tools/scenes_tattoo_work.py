"""The tattoo work and the level around it, added to the studio scene.

Called by tools/make_scenes.py as add_tattoo_work(scene, ctx) once the walk-in
is built. Adds the machine and sanitizer tools, the pain meter and bars, the
painting view with the zoom-out, the level's panels and the flow controller,
and points the director's tattoo-work fields at them.

Paths the autoplay bot relies on (gameplay/autoplay.cpp):
  Canvas/PaintingView/ZoomOut        the zoom-out button
  every panel's buttons are Buttons under UIManager's panel fields
"""

# Where the tools rest on the studio canvas (reference pixels from its centre),
# and where they glide in from and out to.
TOOL_HOME = (380, -230)
TOOL_AWAY = (1550, -230)
TOOL_GLIDE = 0.5
DARK = [0.06, 0.04, 0.04, 0.6]
OUTLINE = "#2a1a16"
CREAM = "#fbf3e1"


def add_tattoo_work(scene, ctx):
    o = ctx.objects
    game_canvas, canvas, director = o["game_canvas"], o["canvas"], ctx.director
    sounds = o["sounds"]

    # ---- the tools on the studio canvas

    def tool(name, sprite, tag, collider_size, collider_offset):
        t = ctx.image(name, game_canvas, sprite, pos=TOOL_HOME, active=False, raycast=False)
        if tag:
            t["tag"] = tag
        # The collider is the working end (needle tip, cloth), so the finger holds that.
        ctx.comp(t, "BoxCollider2D", size=list(collider_size), offset=list(collider_offset))
        for _ in range(2):  # in; and out, played backward when the work is done
            ctx.comp(t, "TweenPosition", **{"from": [TOOL_AWAY[0], TOOL_AWAY[1], 0]}, to=[TOOL_HOME[0], TOOL_HOME[1], 0],
                     duration=TOOL_GLIDE, ease=2)
        ctx.comp(t, "UIDragObject", UseOffset=True,
                 offset=[-collider_offset[0] / 100.0, -collider_offset[1] / 100.0],
                 isClamped=True, clampType=2, Min_X=-900, Max_X=900, Min_Y=-480, Max_Y=480)
        ctx.comp(t, "ToolController", Delayed_Position=True, Delay_Timer=TOOL_GLIDE + 0.2)
        ctx.comp(t, "OnDragFade")
        return t

    machine = tool("TattooMachine", "sprites/ui/machine_hand.svg", "Machine", (140, 140), (-110, 160))
    sanitizer = tool("Sanitizer", "sprites/ui/sanitizer_hand.svg", None, (170, 170), (-70, 110))
    o["machine"], o["sanitizer"] = machine, sanitizer

    attendant_tattoo = ctx.ui("AttendantTattoo", game_canvas, (190, 380), active=False)
    figure = ctx.image("Figure", attendant_tattoo, "sprites/studio/attendant_tattoo.svg", size=(190, 380), raycast=False)
    ctx.comp(figure, "TweenPosition", enabled=False, **{"from": [-1200, -240, 0]}, to=[-560, -240, 0], duration=0.8, ease=2)
    ctx.comp(figure, "TweenPosition", enabled=False, **{"from": [-560, -240, 0]}, to=[-1200, -240, 0], duration=0.8, ease=1)

    # ---- the interface of the work

    def scale_tween(obj, enabled=True):
        # Pops in when shown; played backward it shrinks away.
        ctx.comp(obj, "TweenScale", enabled=enabled, **{"from": [0, 0, 1]}, to=[1, 1, 1], duration=0.3, ease=2)

    def bar(name, parent, pos, label, fill, percent=None, active=True):
        b = ctx.image(name, parent, "sprites/ui/bar_bg.svg", pos=pos, size=(420, 40), active=active, raycast=False)
        scale_tween(b)
        f = ctx.image("Fill", b, "sprites/ui/bar_fill.svg", size=(420, 40), raycast=False)
        # Filled (image type 3), horizontal, from the left.
        ctx.component(f, "Image").update({"imageType": 3, "fillMethod": 0, "fillAmount": fill})
        ctx.text("Label", b, label, (200, 40), pos=(-110, 40), font_size=28, color=CREAM, align=3)
        if percent is not None:
            ctx.text("Percent", b, percent, (200, 40), pos=(110, 40), font_size=28, color=CREAM, align=5)
        return b

    hud = ctx.ui("TattooHud", canvas, (1920, 1080))
    pain_meter = ctx.image("PainMeter", hud, "sprites/ui/pain_meter.svg", pos=(640, 380), active=False, raycast=False)
    scale_tween(pain_meter)
    # The needle turns about z as the pain step writes it; the mirrored, quarter-turned
    # pivot makes a rising angle sweep the dial from its left end to its right.
    pivot = ctx.ui("NeedlePivot", pain_meter, (10, 10), pos=(0, -104))
    pivot["rotation"] = 90
    pivot["scale"] = [-1, 1, 1]
    needle = ctx.image("Needle", pivot, "sprites/ui/pain_needle.svg", size=(20, 170), raycast=False)
    needle["rect"]["pivot"] = [0.5, 0.06]

    needle_bar = bar("NeedleBar", hud, (640, 180), "Inking", 0, "30%", active=False)
    main_bar = bar("MainBar", hud, (640, 80), "Tattoo", 0, active=False)
    sanitizer_bar = bar("SanitizerBar", hud, (640, -20), "Cleaning", 1, "100%", active=False)
    # Where the pain meter stood, once the meter has gone.
    wipe_done = ctx.text("WipeDone", hud, "Clean!", (300, 70), pos=(640, 380), font_size=56, color=CREAM, font="DejaVuSans-Bold")
    wipe_done["active"] = False

    popup = ctx.image("CustomerPopUp", canvas, "sprites/ui/speech_bubble.svg", pos=(-250, 390), active=False, raycast=False)
    ctx.text("Text", popup, "Wow, it looks great!", (560, 120), font_size=36, color=OUTLINE)
    ctx.image("Face", popup, "sprites/customers/kind0_dialog.svg", pos=(-420, 0), size=(140, 140), raycast=False)

    # The painting step: the body part framed for colouring, the size slider and the zoom-out.
    painting = ctx.ui("PaintingView", canvas, (1920, 1080), active=False)
    frame = ctx.ui("Frames", painting, (900, 700), pos=(-300, 0))
    camera_sprites = [ctx.image(ctx.title(name), frame, "sprites/bodyparts/%s_camera.svg" % name, active=False, raycast=False)
                      for name in ctx.BODY_PARTS]
    zoom = ctx.button("ZoomOut", painting, "sprites/ui/button_small.svg", pos=(700, -300), size=(200, 200))
    ctx.image("Icon", zoom, "sprites/ui/icon_zoom_out.svg", raycast=False)
    ctx.text("Hint", painting, "Done? Zoom out!", (420, 60), pos=(700, -160), font_size=34, color=CREAM)
    size_slider = ctx.image("TattooSize", painting, "sprites/ui/slider_bg.svg", pos=(-300, -430), size=(600, 48))
    handle = ctx.image("Handle", size_slider, "sprites/ui/slider_handle.svg", raycast=False)
    ctx.comp(size_slider, "Slider", minValue=1, maxValue=5, value=2.5714, handleRect=ctx.path(handle))
    ctx.bind(zoom, "Button.onClick", o["director"], "SelectedLevelCustomers.TattooZoomOutInInvokeRepeating")
    # The studio camera follows the size slider: the zoom-out pulls it back.
    ctx.bind(size_slider, "Slider.onValueChanged", o["director"], "SelectedLevelCustomers.TattooResize")

    # ---- the body parts: the design inks, the blood (the stencil's first child) wipes

    for part in o["body_parts"]:
        stencil = ctx.find(ctx.path(part) + "/StencilHolder/Stencil")
        ctx.component(stencil, "Image")["color"] = [1, 1, 1, 0.3]
        ctx.comp(stencil, "BoxCollider2D", size=[250, 250])
        ctx.comp(stencil, "PiercedTatto",
                 ProgressBarMainTattoo=ctx.path(main_bar),
                 ProgressBarCurrentTattoo=ctx.path(needle_bar),
                 ProgressPercentage=ctx.path(needle_bar) + "/Percent",
                 BloodPrticles=ctx.path(stencil) + "/Guide",
                 HandSanitizer=ctx.path(sanitizer),
                 HandSanitizerProgressBar=ctx.path(sanitizer_bar),
                 Needle=ctx.path(needle),
                 PainMeter=ctx.path(pain_meter),
                 Pen=ctx.path(machine))
        blood = ctx.find(ctx.path(stencil) + "/Guide")
        blood["rect"]["size"] = [300, 300]
        ctx.comp(blood, "Image", sprite="sprites/ui/blood.svg", color=[1, 1, 1, 0], raycastTarget=False)
        ctx.comp(blood, "BoxCollider2D", enabled=False, size=[250, 250])
        ctx.comp(blood, "BloodParticleFade",
                 ProgressBar=ctx.path(main_bar),
                 NextButton=ctx.path(wipe_done),
                 ProgressBarSanitizer=ctx.path(sanitizer_bar) + "/Fill",
                 ProgressPercentage=ctx.path(sanitizer_bar) + "/Percent")
        ctx.image("Shine", blood, "sprites/ui/star_full.svg", pos=(110, 110), size=(70, 70), active=False, raycast=False)
        sticker = ctx.find(ctx.path(stencil) + "/Sticker")
        ctx.comp(sticker, "Button", targetGraphic=ctx.path(sticker))
        ctx.bind(sticker, "Button.onClick", o["director"], "SelectedLevelCustomers.OnClickStickerPeelOff")

    # ---- the level's panels

    def panel(name, title):
        root = ctx.image(name, canvas, "sprites/ui/white.svg", size=(1920, 1080), color=DARK, active=False)
        card = ctx.image("Card", root, "sprites/ui/panel.svg", size=(900, 640))
        ctx.text("Title", card, title, (800, 90), pos=(0, 230), font_size=56, font="DejaVuSans-Bold", color=OUTLINE)
        return root, card

    def panel_button(card, name, label, pos, call, width=240):
        b = ctx.button(name, card, "sprites/ui/button.svg", pos=pos, size=(width, 100), label=label, font_size=34)
        ctx.bind(b, "Button.onClick", "UIManager", "UIHelper." + call)
        return b

    pause_button = ctx.button("PauseButton", canvas, "sprites/ui/button_small.svg", pos=(-860, 470), size=(110, 110))
    ctx.image("Icon", pause_button, "sprites/ui/icon_pause.svg", size=(72, 72), raycast=False)
    ctx.bind(pause_button, "Button.onClick", "UIManager", "UIHelper.Pause")

    objective, card = panel("ObjectivePanel", "Today's job")
    ctx.text("Body", card, "Choose a design and peel the sticker. Hold the machine by its needle and "
             "move it over the design; lift it off before the pain gets too much. Then wipe it clean and colour it in.", (760, 260), pos=(0, 40), font_size=34, color=OUTLINE)
    panel_button(card, "Close", "Let's go", (0, -220), "CloseObjectivePressedTimeDelay")

    pause, card = panel("PausePanel", "Paused")
    panel_button(card, "Resume", "Resume", (0, 60), "ResumeDelay", width=300)
    panel_button(card, "Restart", "Restart", (-160, -120), "RestartDelay")
    panel_button(card, "Home", "Home", (160, -120), "PauseHomeDelay")

    success, card = panel("SuccessPanel", "Well done!")
    stars = []
    for k in range(3):
        x = -200 + 200 * k
        ctx.image("Empty%d" % k, card, "sprites/ui/star_empty.svg", pos=(x, 60), raycast=False)
        stars.append(ctx.image("Star%d" % k, card, "sprites/ui/star_full.svg", pos=(x, 60), active=False, raycast=False))
    panel_button(card, "Next", "Next", (260, -200), "NextDelay")
    panel_button(card, "Restart", "Again", (0, -200), "RestartDelay")
    panel_button(card, "Home", "Home", (-260, -200), "HomeDelay")

    fail, card = panel("FailPanel", "Ouch! Too much pain")
    ctx.text("Body", card, "The customer could not take it. Lift the machine sooner next time.", (760, 160),
             pos=(0, 40), font_size=34, color=OUTLINE)
    panel_button(card, "Restart", "Try again", (-160, -200), "RestartDelay", width=280)
    panel_button(card, "Home", "Home", (180, -200), "HomeDelay")

    rate, card = panel("RatePanel", "Enjoying the studio?")
    ctx.text("Body", card, "Would you rate the game?", (760, 120), pos=(0, 40), font_size=36, color=OUTLINE)
    panel_button(card, "Rate", "Rate", (-160, -200), "RatePressed")
    panel_button(card, "Later", "Later", (160, -200), "RateLaterPressed")

    ui = ctx.obj("UIManager")
    ctx.comp(ui, "UIHelper",
             waitToTimeScaleZero=1.0,
             audioSource=ctx.path(sounds["Click"]),
             btnClick="sounds/click.wav",
             popUp="sounds/popup.wav",
             fail="sounds/failure.wav",
             success="sounds/success.wav",
             gamePlay=ctx.path(sounds["Music"]),
             successPopUp=ctx.path(success),
             failPopUp=ctx.path(fail),
             pausePopup=ctx.path(pause),
             rateUsPopup=ctx.path(rate),
             objectivePopup=ctx.path(objective),
             RateUsLink="https://tattoo-studio.example/rate",
             Stars=[ctx.path(s) for s in stars])

    # ---- the director's tattoo-work references

    director.update({
        "BodyPartsCameraSprites": [ctx.path(s) for s in camera_sprites],
        "BodyPartsSprites": ctx.path(painting),
        "TattoHandWithSanitizer": ctx.path(sanitizer),
        "TattoHandWithMachine": ctx.path(machine),
        "TattooSizeSlider": ctx.path(size_slider),
        "AttenndantTatto": ctx.path(attendant_tattoo),
        "InGameCustomerPopUp": ctx.path(popup),
        "BodyCamera": ctx.path(o["camera"]),
        "TattoProgressBar": ctx.path(main_bar),
        "TattoPiercingProgressBar": ctx.path(needle_bar),
        "TattoStirilizingProgressBar": ctx.path(sanitizer_bar),
        "PainMeter": ctx.path(pain_meter),
    })
    # The selection panel slides in when it is shown and out once the sticker is peeled.
    selection = o["selection_panel"]
    at = selection.get("position", [650, 0, 0])
    ctx.comp(selection, "TweenPosition", **{"from": [1300, at[1], 0]}, to=[at[0], at[1], 0], duration=0.45, ease=2)
