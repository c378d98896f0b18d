/*
 * Ties a button to a paint canvas: a click calls Undo, and onUpdate sets from the canvas's state
 * whether the button can be pressed.
 */
#include "components/undo_active_button_controller.h"

#include "components/redo_active_button_controller.h"
#include "platform/core/engine.h"

void UndoActiveButtonController::onStart() {
    requireCanvasLink(*this, Canvas);
    button = getComponent<engine::Button>();
    if (engine::Button* b = button.get())
        // A handle, not this: the button may outlive the controller.
        b->onClick.addListener([self = engine::Handle<UndoActiveButtonController>(this)] {
            if (UndoActiveButtonController* me = self.get())
                if (engine::PaintCanvas* c = me->Canvas.get()) c->Undo();
        });
    else
        engine().log().error("\"" + gameObject().path() + "\": UndoActiveButtonController: the object has no Button");
}

void UndoActiveButtonController::onUpdate() {
    engine::PaintCanvas* c = Canvas.get();
    // A missing canvas counts as nothing to undo, so the button is disabled instead of keeping its
    // last state.
    if (engine::Button* b = button.get()) b->interactable = c && c->canUndo();
}
