/*
 * Shows PageConfig on the canvas when clicked, and throws if no canvas is set.
 */
#include "components/set_active_pageconfig.h"

#include <stdexcept>

void SetActivePageconfig::onPointerClick(engine::PointerEvent&) {
    engine::PaintCanvas* canvas = TintbookCanvas.get();
    if (!canvas) throw std::runtime_error("TintbookCanvas is not set");
    canvas->ShowPage(PageConfig);
}
