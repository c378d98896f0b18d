/*
 * On a click, drops the selected page first and then requests the scene named in SceneName.
 */
#include "components/open_scene_on_click_controller.h"

#include "platform/core/engine.h"
#include "platform/paint/paint_canvas.h"

void OpenSceneOnClickController::onPointerClick(engine::PointerEvent&) {
    engine::PaintCanvas::clearSelectedPage(engine());
    engine().scenes().requestLoad(SceneName);
}
