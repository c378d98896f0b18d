#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"

// Shows `badge` (a padlock) while the control on this object is not
// interactable, so a locked button looks locked and not merely faded.
class LockBadge : public engine::Component {
public:
    engine::Handle<engine::GameObject> badge;

    static void describe(engine::Describe<LockBadge>& d) { d.field("badge", &LockBadge::badge); }

protected:
    void onEnable() override { refresh(); }
    void onUpdate() override { refresh(); }

private:
    void refresh();
};
