/*
 * Picks the hand's picture once, at start, and leaves the existing sprite alone when the index or
 * picture is missing.
 */
#include "gameplay/studio_machine.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "shop/weapon_manager.h"

void StudioMachine::onStart() {
    // Shifted by one because the studio's own machine comes first: -1 gives picture 0, shop
    // machine 2 gives picture 3.
    const size_t picture = size_t(WeaponManager::machineInUse(engine().prefs()) + 1);
    engine::Image* image = gameObject().getComponent<engine::Image>();
    if (image && picture < pictures.size() && pictures[picture]) image->setSprite(pictures[picture]);
}
