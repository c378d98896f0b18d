#include "components/disable_toggle_graphic_then_on.h"

void DisableToggleGraphicThenOn::onStart() {
    toggle = getComponent<engine::Toggle>();
    engine::Toggle* t = toggle.get();
    if (!t) return;
    t->onValueChanged.addListener([self = engine::Handle<DisableToggleGraphicThenOn>(this)] {
        if (DisableToggleGraphicThenOn* me = self.get())
            if (engine::Toggle* tg = me->toggle.get()) me->OnToggleChange(tg->isOn);
    });
}

void DisableToggleGraphicThenOn::OnToggleChange(bool isOn) {
    engine::Toggle* t = toggle.get();
    engine::Image* g = t ? t->targetGraphic.get() : nullptr;
    if (!g) return;
    engine::GameObject& o = g->gameObject();
    // A background on the toggle's own object: hiding the object would hide
    // the toggle for good, so only the picture goes.
    if (&o == &t->gameObject())
        g->setEnabled(!isOn);
    else
        o.setActive(!isOn);
}
