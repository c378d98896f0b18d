#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

// Springs a tool back towards its home position: 8 % of the remaining
// distance every rendered frame, held or not.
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
