#pragma once

#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace engine {

// What the house network does with each ad-unit id, as scene data: ids in
// `fill` fill after `loadSeconds`, ids in `fail` always fail (after the same
// time); ids in neither are unknown to the network and fail at once. `cards`
// are what the ads show and where a tap on one leads.
class HouseAdUnits : public Component {
public:
    std::vector<std::string> fill;
    std::vector<std::string> fail;
    float loadSeconds = 0.5f;
    float videoSeconds = 15;
    std::vector<HouseCard> cards;

    static void describe(Describe<HouseAdUnits>& d) {
        d.field("fill", &HouseAdUnits::fill)
            .field("fail", &HouseAdUnits::fail)
            .field("loadSeconds", &HouseAdUnits::loadSeconds)
            .field("videoSeconds", &HouseAdUnits::videoSeconds)
            .field("cards", &HouseAdUnits::cards);
    }

protected:
    void onCreate() override;
};

}  // namespace engine
