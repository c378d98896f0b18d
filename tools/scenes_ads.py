"""The ad manager, the analytics component and the failure panel's
"watch a video to continue" in the studio scene.

Called by tools/make_scenes.py as add_ads(scene, ctx), after the level's
panels exist. The studio is the game's first scene until the start-up screen
exists; both components survive scene loads from there.

What this adds:
  AdsManager                    AdsManagerWrapper (ad-unit ids per format) + HouseAdUnits
                                (what each id does on the house network)
  AdsManager/LoadingScreen      overlay canvas (sortingOrder 100), hidden: the two-second
                                loading screen around every full-screen ad
  Analytics                     FbAnalytics
  Canvas/FailPanel              RewardedRevive
  Canvas/FailPanel/Card/WatchVideo  the button, shown while a video is ready
"""

# Ad-unit ids are settings. Lists that start with a "-broken" id exercise the
# rotation in real play: the first id always fails and the next one fills.
UNITS = {
    "interStitialadUnitId": ["house-interstitial-broken", "house-interstitial"],
    "BanneradUnitId": ["house-banner"],
    "BanneradUnitIdRect": ["house-rectangle-broken", "house-rectangle"],
    "RewardedadUnitId": ["house-video-broken", "house-video"],
    "RewardedInterstitialID": ["house-rewarded-interstitial"],
    "OpenAdDovrenID": ["house-app-open"],
}


def add_ads(scene, ctx):
    ads = ctx.obj("AdsManager")
    loading = ctx.obj("LoadingScreen", ads, active=False, rect={"size": [1920, 1080]})
    ctx.comp(loading, "Canvas", renderMode=0, sortingOrder=100)
    shade = ctx.image("Shade", loading, "sprites/ui/white.svg", size=(1920, 1080), color="#1d1412ee")
    ctx.text("Label", shade, "Loading...", (900, 120), font_size=64, color="#fbf3e1", font="DejaVuSans-Bold")
    ctx.comp(ads, "AdsManagerWrapper", ADLoadingScrren=ctx.path(loading), **UNITS)
    fills = sorted({u for ids in UNITS.values() for u in ids if not u.endswith("-broken")})
    fails = sorted({u for ids in UNITS.values() for u in ids if u.endswith("-broken")})
    ctx.comp(ads, "HouseAdUnits", fill=fills, fail=fails, loadSeconds=0.5, videoSeconds=15)

    analytics = ctx.obj("Analytics")
    ctx.comp(analytics, "FbAnalytics")

    fail = ctx.find("Canvas/FailPanel")
    card = ctx.find("Canvas/FailPanel/Card")
    watch = ctx.button("WatchVideo", card, "sprites/ui/button.svg", pos=(0, -85), size=(560, 100),
                       label="Watch a video to continue", active=False, font_size=32)
    ctx.comp(fail, "RewardedRevive", watchButton=ctx.path(watch))
    ctx.bind(watch, "Button.onClick", ctx.path(fail), "RewardedRevive.WatchVideoToContinue")
