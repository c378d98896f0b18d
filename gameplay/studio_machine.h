#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"

// The machine hand in the studio shows the machine the player inks with: the
// studio's own until one is bought and picked in the shop.
class StudioMachine : public engine::Component {
public:
    // The studio's own machine first, then the shop's machines 0, 1 and 2.
    std::vector<engine::SpriteRef> pictures;

    static void describe(engine::Describe<StudioMachine>& d) { d.field("pictures", &StudioMachine::pictures); }

protected:
    void onStart() override;
};
