#pragma once

#include "platform/core/describe.h"

// A button that switches between full screen and a window at the same size.
class FullScreenButtonController : public engine::Component {
public:
    void OnButtonClick();

    static void describe(engine::Describe<FullScreenButtonController>& d) {
        d.operation("OnButtonClick", &FullScreenButtonController::OnButtonClick);
    }

protected:
    void onStart() override;
};
