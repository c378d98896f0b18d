#pragma once

#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"

// One place a house ad can take the player: the card's link, the scene it
// opens and, for a play mode, the mode it sets first.
struct HouseAdLink {
    std::string link;
    std::string scene;
    std::string mode;
    static void describe(engine::RecordDescribe<HouseAdLink>& d) {
        d.field("link", &HouseAdLink::link).field("scene", &HouseAdLink::scene).field("mode", &HouseAdLink::mode);
    }
};

// Beside the ad manager: a tap on one of the game's own house ads takes the
// player to what the card promotes, once the ad has closed.
class HouseAdLinks : public engine::Component {
public:
    std::vector<HouseAdLink> links;

    static void describe(engine::Describe<HouseAdLinks>& d) { d.field("links", &HouseAdLinks::links); }

    void open(const std::string& link);

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    engine::AdEvent<const std::string&>::Id attached_ = 0;
};
