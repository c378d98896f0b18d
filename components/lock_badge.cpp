/*
 * Keeps the badge's active state opposite to the control's interactable flag, checked on enabling
 * and on each update.
 */
#include "components/lock_badge.h"

#include "platform/ui/controls.h"

void LockBadge::refresh() {
    auto* control = gameObject().getComponent<engine::Selectable>();
    // Without a badge or a control, nothing is changed.
    if (!badge || !control) return;
    const bool locked = !control->interactable;
    if (badge->activeSelf() != locked) badge->setActive(locked);
}
