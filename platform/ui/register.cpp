/*
 * Enters the interface component types in the caller's registry, each under a name written out by
 * hand, so renaming a class leaves its registered name as it was until the string changes too.
 */
#include "platform/core/registry.h"
#include "platform/register_engine.h"
#include "platform/ui/aspect_fitter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<Toggle>("Toggle");
    registry.add<Slider>("Slider");
    registry.add<ScrollRect>("ScrollRect");
    registry.add<EventTrigger>("EventTrigger");
    registry.add<AspectRatioFitter>("AspectRatioFitter");
}

}  // namespace engine
