/*
 * Turns the network's list of on-screen ads into solid quads and text on the render backend. Each
 * entry is paired with its words and two colours, then goes to the banner or the full-screen
 * layout by its fullScreen flag. Nothing is kept between frames: place, countdown and reward state
 * are read from the entry. The origin is at the lower left, so a larger y is higher up, and the
 * layouts count on later calls painting over earlier ones.
 */
#include "platform/ads/ad_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/render/render_backend.h"

namespace engine {

namespace {

// The house cards' colours, in the studio's palette, taken in turn; their words are scene data.
struct Colours {
    Color back;
    Color accent;
};
constexpr Colours kPalette[] = {
    {{0.114f, 0.357f, 0.376f, 1}, {0.984f, 0.953f, 0.882f, 1}},
    {{0.48f, 0.20f, 0.16f, 1}, {0.984f, 0.86f, 0.55f, 1}},
    {{0.17f, 0.14f, 0.22f, 1}, {0.93f, 0.62f, 0.33f, 1}},
};

// Refers to the words inside the network's card list, so a Card must not outlive a change of that
// list.
struct Card {
    const HouseCard& words;
    Color back;
    Color accent;
};

// The index wraps separately for words and colours: with five cards, card 4 takes the fifth card's
// words and palette entry 4 % 3 = 1.
Card cardOf(const AdNetwork& n, const AdNetwork::OnScreen& o) {
    const Colours& c = kPalette[size_t(o.card) % std::size(kPalette)];
    return {n.cards().at(size_t(o.card) % n.cards().size()), c.back, c.accent};
}

Quad quadOf(const Rect& r) {
    return {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x + r.width, r.y}};
}

void fill(RenderBackend& b, const Rect& r, Color c) { b.drawSolidQuad(quadOf(r), c); }

// Text centred on a point, at most `maxWidth` wide (scaled down to fit).
void label(RenderBackend& b, const std::string& s, Vec2 centre, int pixels, float maxWidth, Color c, bool bold = false) {
    TextStyle style;
    style.pixelSize = std::max(8, pixels);
    style.font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    TextureRef t = b.text(style, s);
    if (!t) return;
    float w = float(t.width), h = float(t.height);
    // Shrinks only, in proportion: 400 by 40 pixels with a limit of 300 becomes 300 by 30. A limit
    // of zero or less means no limit.
    if (w > maxWidth && maxWidth > 0) {
        h *= maxWidth / w;
        w = maxWidth;
    }
    b.drawTexturedQuad(t.id, quadOf({centre.x - w / 2, centre.y - h / 2, w, h}), UvRect{}, c);
}

void drawBanner(RenderBackend& b, const AdNetwork::OnScreen& o, const Card& card) {
    const Rect& r = o.area;
    fill(b, r, card.back);
    const float edge = std::max(2.0f, r.height * 0.04f);
    fill(b, {r.x, r.y, r.width, edge}, card.accent);
    fill(b, {r.x, r.y + r.height - edge, r.width, edge}, card.accent);
    // The small "Ad" mark every ad carries.
    const float mark = std::max(14.0f, std::min(r.height * 0.22f, r.width * 0.07f));
    fill(b, {r.x + edge, r.y + r.height - edge - mark, mark * 1.4f, mark}, card.accent);
    // The mark is 1.4 times as wide as high, so its centre lies 0.7 of its height from its left
    // side.
    label(b, "Ad", {r.x + edge + mark * 0.7f, r.y + r.height - edge - mark / 2}, int(mark * 0.7f), mark * 1.3f, card.back, true);
    if (o.size == AdSize::SmartBanner) {
        const std::string words = card.words.line.empty() ? card.words.title : card.words.title + "  -  " + card.words.line;
        label(b, words, r.center(), int(r.height * 0.42f), r.width * 0.8f, card.accent, true);
    } else {
        label(b, card.words.title, {r.center().x, r.y + r.height * 0.62f}, int(r.height * 0.13f), r.width * 0.85f, card.accent, true);
        label(b, card.words.line, {r.center().x, r.y + r.height * 0.38f}, int(r.height * 0.065f), r.width * 0.9f, card.accent);
        // This button is only paint: the network reports a banner's whole area as the place to
        // tap.
        if (!card.words.link.empty()) {
            Rect play{r.x + r.width * 0.3f, r.y + r.height * 0.1f, r.width * 0.4f, r.height * 0.14f};
            fill(b, play, card.accent);
            label(b, "Play now", play.center(), int(play.height * 0.55f), play.width * 0.9f, card.back, true);
        }
    }
}

void drawCloseControl(RenderBackend& b, const Rect& r, Color back, Color cross) {
    fill(b, r, back);
    const Vec2 c = r.center();
    const float half = r.width * 0.3f, t = std::max(2.0f, r.width * 0.07f);
    for (float dir : {1.0f, -1.0f}) {
        // A bar from corner to corner, as a rotated thin quad.
        Vec2 a{c.x - half, c.y - half * dir}, z{c.x + half, c.y + half * dir};
        Vec2 d{z.x - a.x, z.y - a.y};
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Half the bar's thickness, at right angles to it. For a control 100 wide, the first bar
        // runs 60 across and 60 up, t is 7, and n is about (-2.5, 2.5).
        Vec2 n{-d.y / len * t / 2, d.x / len * t / 2};
        b.drawSolidQuad({Vec2{a.x - n.x, a.y - n.y}, Vec2{a.x + n.x, a.y + n.y}, Vec2{z.x + n.x, z.y + n.y}, Vec2{z.x - n.x, z.y - n.y}},
                        cross);
    }
}

void drawFullScreen(RenderBackend& b, const AdNetwork::OnScreen& o, const Card& card) {
    const Rect& r = o.area;
    const float H = r.height, W = r.width;
    fill(b, r, card.back);
    fill(b, {0, H * 0.14f, W, H * 0.012f}, card.accent);
    const bool video = o.format == AdFormat::Rewarded || o.format == AdFormat::RewardedInterstitial;
    std::string kind = o.format == AdFormat::AppOpen ? "Welcome back to the studio" : video ? "Rewarded video" : "From the studio";
    label(b, kind, {W / 2, H * 0.86f}, int(H * 0.045f), W * 0.6f, card.accent);
    label(b, card.words.title, {W / 2, H * 0.62f}, int(H * 0.13f), W * 0.85f, card.accent, true);
    label(b, card.words.line, {W / 2, H * 0.47f}, int(H * 0.055f), W * 0.85f, card.accent);
    if (video) {
        // The countdown: a bar that empties and the seconds left.
        Rect track{W * 0.2f, H * 0.28f, W * 0.6f, H * 0.035f};
        fill(b, track, {0, 0, 0, 0.35f});
        std::string text;
        if (o.rewardEarned) {
            fill(b, track, card.accent);
            text = "Reward earned - close the video to collect it";
        } else {
            // The accent part grows from the left: 6 seconds left of 15 gives 1 - 6 / 15 = 0.6 of
            // the track. A video without length counts as done, which avoids dividing by zero.
            const float done = o.videoSeconds > 0 ? float(1 - o.secondsLeft / o.videoSeconds) : 1.0f;
            fill(b, {track.x, track.y, track.width * std::clamp(done, 0.0f, 1.0f), track.height}, card.accent);
            // Rounds up, so 4.2 seconds reads as 5. The small subtraction keeps a rounding error
            // just above 5 from reading as 6.
            const int left = int(std::ceil(o.secondsLeft - 1e-6));
            text = "Reward in " + std::to_string(left) + " s - closing now gives nothing";
        }
        label(b, text, {W / 2, H * 0.21f}, int(H * 0.04f), W * 0.8f, card.accent);
    } else if (o.action.width > 0 && !card.words.link.empty()) {
        // The same rectangle that takePointer tests, so the button is drawn exactly where a tap
        // counts.
        fill(b, o.action, card.accent);
        label(b, "Play now", o.action.center(), int(o.action.height * 0.5f), o.action.width * 0.9f, card.back, true);
    }
    label(b, "Ad", {W * 0.05f, H * 0.94f}, int(H * 0.035f), W * 0.1f, card.accent, true);
    drawCloseControl(b, o.close, {0, 0, 0, 0.55f}, {1, 1, 1, 1});
}

}  // namespace

void drawAdsOnScreen(const AdNetwork& network, RenderBackend& backend) {
    for (const AdNetwork::OnScreen& o : network.onScreen()) {
        const Card card = cardOf(network, o);
        if (o.fullScreen)
            drawFullScreen(backend, o, card);
        else
            drawBanner(backend, o, card);
    }
}

void AdNetwork::drawOver(RenderBackend& backend) { drawAdsOnScreen(*this, backend); }

}  // namespace engine
