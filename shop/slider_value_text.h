#pragma once

#include <cmath>
#include <string>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

// Shows a slider's value and maximum ("30 / 50") in the text on its own
// object, every frame: the shop changes maxima without changing values.
class SliderValueText : public engine::Component {
public:
    engine::Handle<engine::Slider> slider;

    static std::string shown(const engine::Slider& s) {
        return std::to_string(long(std::lround(s.value()))) + " / " + std::to_string(long(std::lround(s.maxValue)));
    }

    static void describe(engine::Describe<SliderValueText>& d) { d.field("slider", &SliderValueText::slider); }

protected:
    void onLateUpdate() override {
        engine::Text* label = getComponent<engine::Text>();
        if (label && slider) label->setText(shown(*slider));
    }
};
