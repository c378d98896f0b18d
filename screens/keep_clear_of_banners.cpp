/*
 * Moves an object off the smart banners on screen, working the shift out afresh each update from
 * the position saved in onStart. Banners above the middle of the screen push it down and the
 * others push it up; the largest push each way counts.
 */
#include "screens/keep_clear_of_banners.h"

#include <algorithm>

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/ui/layout.h"

void KeepClearOfBanners::onStart() {
    home_ = gameObject().transform.localPosition;
    started_ = true;
}

void KeepClearOfBanners::onUpdate() {
    if (!started_) return;
    engine::GameObject& o = gameObject();
    // Going home before measuring keeps shifts from adding up from frame to frame, and leaves the
    // object there on each early return below.
    o.transform.localPosition = home_;
    const engine::AdNetwork* ads = engine().services().find<engine::AdNetwork>();
    if (!ads || !o.parent()) return;
    auto place = engine::placementOf(o);
    auto parent = engine::placementOf(*o.parent());
    // Only an unturned parent moves its children straight up and down the screen.
    if (!place || !parent || parent->toScreen.b != 0 || parent->toScreen.c != 0 || !(parent->toScreen.d > 0)) return;
    const engine::Rect r = place->screenRect();
    const float screenMiddle = float(engine().services().screen->info().height) / 2;
    float down = 0, up = 0;  // screen pixels
    for (const engine::AdNetwork::OnScreen& b : ads->onScreen()) {
        if (b.fullScreen || b.format != engine::AdFormat::Banner || b.size != engine::AdSize::SmartBanner) continue;
        const engine::Rect& a = b.area;
        if (r.x >= a.x + a.width || a.x >= r.x + r.width) continue;  // beside it
        if (a.center().y > screenMiddle)
            down = std::max(down, r.y + r.height - (a.y - margin));
        else
            up = std::max(up, a.y + a.height + margin - r.y);
    }
    // Converts screen pixels to the parent's units. An object spanning y 700 to 760 under a banner
    // whose lower edge is at 740, with margin 8, gets down = 760 - 732 = 28; at a scale of 2 it
    // moves 14 units down.
    o.transform.localPosition.y += (up - down) / parent->toScreen.d;
}
