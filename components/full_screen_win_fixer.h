#pragma once

#include "platform/core/describe.h"

// Keeps a full-screen game at the display's resolution: when the screen is
// full screen at a size other than the display's, it asks again for full
// screen at that size. It asks once for each such state, not every frame, so
// a display that keeps a different size is not sent the request 60 times a second.
class FullScreenWinFixer : public engine::Component {
public:
    static void describe(engine::Describe<FullScreenWinFixer>&) {}

protected:
    void onUpdate() override;

private:
    struct Asked {
        int width = -1, height = -1, displayWidth = -1, displayHeight = -1;
        bool operator==(const Asked&) const = default;
    };
    Asked asked_;
};
