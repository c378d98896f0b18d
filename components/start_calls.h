#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/event.h"

// Runs its scene bindings once, on its first frame step: a screen that must
// show from the start what an operation fills in (the shop's sliders) binds
// that operation here. Placed after the component it calls, which has then
// started (the shop resets its weapon number when it starts).
class StartCalls : public engine::Component {
public:
    engine::EventList onFirstFrame;

    static void describe(engine::Describe<StartCalls>& d) { d.event("onFirstFrame", &StartCalls::onFirstFrame); }

protected:
    void onUpdate() override {
        if (done_) return;
        done_ = true;
        onFirstFrame.invoke();
    }

private:
    bool done_ = false;
};
