#pragma once

#include "platform/core/describe.h"

// Asks that a touch count once, as a touch, and not also as the mouse report
// the system makes up from it.
//
// Our input system already drops those made-up mouse reports
// (InputSystem::ignoreTouchMouseEvents, on from the start), and nothing in
// the engine turns it back on, so starting this component changes nothing.
class DisableSimulateMouseAsTouch : public engine::Component {
public:
    static void describe(engine::Describe<DisableSimulateMouseAsTouch>&) {}
};
