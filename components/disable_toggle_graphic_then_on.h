#pragma once

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/ui/controls.h"

// A toggle whose background goes away while it is on (the picture behind a
// switch that lights up when pressed in).
class DisableToggleGraphicThenOn : public engine::Component {
public:
    engine::Handle<engine::Toggle> toggle;

    void OnToggleChange(bool isOn);

    static void describe(engine::Describe<DisableToggleGraphicThenOn>& d) {
        d.operation("OnToggleChange", &DisableToggleGraphicThenOn::OnToggleChange);
    }

protected:
    void onStart() override;
};
