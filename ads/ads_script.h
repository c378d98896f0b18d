#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"

// Placed on a panel: while the panel is shown the rectangle banner comes up
// (2.05 s later) and an interstitial behind the loading screen; when the
// panel goes the rectangle banner goes with it.
class AdsScript : public engine::Component {
public:
    static void describe(engine::Describe<AdsScript>&) {}

protected:
    void onEnable() override;
    void onDisable() override;
};
