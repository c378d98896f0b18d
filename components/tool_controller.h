#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

// Springs a tool back towards its home position: 8 % of the remaining
// distance per sixtieth of a second of real time (one frame at 60 frames/s),
// held or not, paused or not.
class ToolController : public engine::Component {
public:
    engine::Vec3 startPos;
    bool BounceBack = false;
    bool Delayed_Position = false;
    float Delay_Timer = 0;

    static void describe(engine::Describe<ToolController>& d);

private:
    void SetStartPosition();

protected:
    void onStart() override;
    void onUpdate() override;
};
