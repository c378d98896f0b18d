/*
 * Connects a button to the canvas's redo and keeps it clickable only while there is something to
 * redo. The click is wired once in onStart, while onUpdate polls the canvas.
 */
#include "components/redo_active_button_controller.h"

#include "platform/core/engine.h"

// Only reports the missing canvas; the caller carries on, so later uses must check the handle
// themselves.
void requireCanvasLink(engine::Component& controller, const engine::Handle<engine::PaintCanvas>& canvas) {
    if (canvas) return;
    auto& log = controller.engine().log();
    log.error("you have to provide link to the Canvas for this component");
    const char* type = controller.typeInfo() ? controller.typeInfo()->name.c_str() : "controller";
    log.error("\"" + controller.gameObject().path() + "\": " + type + " has no Canvas");
}

void RedoActiveButtonController::onStart() {
    requireCanvasLink(*this, Canvas);
    button = getComponent<engine::Button>();
    if (engine::Button* b = button.get())
        // A handle, not this: the button may outlive the controller.
        b->onClick.addListener([self = engine::Handle<RedoActiveButtonController>(this)] {
            // The canvas is looked up at the time of the click, so one that has been replaced or
            // destroyed since the start is handled.
            if (RedoActiveButtonController* me = self.get())
                if (engine::PaintCanvas* c = me->Canvas.get()) c->Redo();
        });
    else
        engine().log().error("\"" + gameObject().path() + "\": RedoActiveButtonController: the object has no Button");
}

void RedoActiveButtonController::onUpdate() {
    engine::PaintCanvas* c = Canvas.get();
    // Without a canvas the button is held unclickable.
    if (engine::Button* b = button.get()) b->interactable = c && c->canRedo();
}
