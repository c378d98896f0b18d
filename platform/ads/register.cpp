/*
 * Hands the scene's ad-unit lists and cards to the engine's AdNetwork service when the component
 * is created, and registers the component under its scene name; if no such service is there at
 * that moment, the data is dropped.
 */
#include "platform/ads/house_ad_units.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void HouseCard::describe(RecordDescribe<HouseCard>& d) {
    d.field("title", &HouseCard::title).field("line", &HouseCard::line).field("link", &HouseCard::link);
}

void HouseAdUnits::onCreate() {
    AdNetwork* n = engine().services().find<AdNetwork>();
    if (!n) return;
    for (auto& id : fill) n->setUnit(id, AdUnitBehaviour{true, loadSeconds, videoSeconds});
    for (auto& id : fail) n->setUnit(id, AdUnitBehaviour{false, loadSeconds, videoSeconds});
    n->setCards(cards);
}

void registerAdComponents(ComponentRegistry& registry) { registry.add<HouseAdUnits>("HouseAdUnits"); }

}  // namespace engine
