/*
 * Turns a tapped house ad's link into a scene load. The handler is attached at creation and
 * detached at destruction, and open searches the links from the scene data.
 */
#include "ads/house_ad_links.h"

#include "platform/core/engine.h"
#include "state/constants.h"

void HouseAdLinks::onCreate() {
    engine::AdNetwork* ads = engine().services().find<engine::AdNetwork>();
    if (!ads) return;
    engine::Handle<HouseAdLinks> self(this);
    attached_ = ads->onHouseAdOpened.attach([self](const std::string& link) {
        if (self) self->open(link);
    });
}

void HouseAdLinks::onDestroy() {
    // Zero means nothing was attached, as when no ad network was found at creation.
    if (engine::AdNetwork* ads = engine().services().find<engine::AdNetwork>(); ads && attached_) ads->onHouseAdOpened.detach(attached_);
    attached_ = 0;
}

void HouseAdLinks::open(const std::string& link) {
    // A second ad manager's copy goes with its object; the first one answers.
    if (gameObject().destroyRequested()) return;
    for (const HouseAdLink& l : links) {
        if (l.link != link) continue;
        engine().log().write("House ad opens " + l.scene + (l.mode.empty() ? "" : " in " + l.mode));
        // Set before the load is requested; an empty mode keeps the current one. The first
        // matching link wins.
        if (!l.mode.empty()) Constants::LevelMode = l.mode;
        engine().scenes().requestLoad(l.scene);
        return;
    }
    engine().log().error("scene data: no house-ad link \"" + link + "\"");
}
