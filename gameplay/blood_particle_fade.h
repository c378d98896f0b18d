#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"

// The blood over the fresh tattoo: each physics step something touches it
// while the finger moves, it fades a little; once it is gone the tool leaves,
// the bars close and, two seconds later, the director moves on to painting.
class BloodParticleFade : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    engine::Color tempColor;
    float myAlpha = 1.0f;
    GO ProgressBar;
    GO NextButton;
    GO ProgressBarSanitizer;
    engine::Handle<engine::Text> ProgressPercentage;

    void GameObjectSetActiveFalse();
    bool completed() const { return completed_; }

    static void describe(engine::Describe<BloodParticleFade>& d);

protected:
    void onContact(engine::BoxCollider2D& other) override;

private:
    bool completed_ = false;
    // The machine in use's stroke speed (shop/weapon_manager.h), read at the
    // first wipe; below 0 until then.
    float wipeScale_ = -1.f;
};
