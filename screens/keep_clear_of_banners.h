#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"

// Keeps an interface object out from under the smart banners the ad network shows:
// below a banner at the top, above one at the bottom, moved no further than
// it must plus a margin, and back where the scene put it once they have gone.
// A banner's height follows the screen's points, not the canvas's units, so a
// tall window's banner reaches further down than a wide one's.
class KeepClearOfBanners : public engine::Component {
public:
    float margin = 8;  // screen pixels between the banner and the object

    static void describe(engine::Describe<KeepClearOfBanners>& d) { d.field("margin", &KeepClearOfBanners::margin); }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Vec3 home_;
    bool started_ = false;
};
