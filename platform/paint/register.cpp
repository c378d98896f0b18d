/*
 * Registers four component classes, each under a string equal to its class name; the string and
 * the type must stay paired.
 */
#include "platform/core/registry.h"
#include "platform/paint/page_button.h"
#include "platform/paint/paint_canvas.h"
#include "platform/register_engine.h"
#include "platform/ui/raw_image.h"

namespace engine {

void registerPaintComponents(ComponentRegistry& registry) {
    registry.add<RawImage>("RawImage");
    registry.add<PaintCanvas>("PaintCanvas");
    registry.add<PaintScreenCamera>("PaintScreenCamera");
    registry.add<PageButton>("PageButton");
}

}  // namespace engine
