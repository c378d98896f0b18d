#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace engine {

// What the house network does with each ad-unit id, as scene data: ids in
// `fill` fill after `loadSeconds`, ids in `fail` always fail (after the same
// time); ids in neither are unknown to the network and fail at once.
class HouseAdUnits : public Component {
public:
    std::vector<std::string> fill;
    std::vector<std::string> fail;
    float loadSeconds = 0.5f;
    float videoSeconds = 15;

    static void describe(Describe<HouseAdUnits>& d) {
        d.field("fill", &HouseAdUnits::fill)
            .field("fail", &HouseAdUnits::fail)
            .field("loadSeconds", &HouseAdUnits::loadSeconds)
            .field("videoSeconds", &HouseAdUnits::videoSeconds);
    }

protected:
    void onCreate() override;
};

}  // namespace engine
