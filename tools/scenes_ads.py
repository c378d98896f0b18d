"""The ad-unit ids the studio's AdsManager uses (data/scenes/GamePlay.json),
for tools/make_shop_scene.py, which gives the shop the same ones.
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
