/*
 * Shows a mark on one button of a row and hides it on the others. Clicks and the canvas both write
 * selected; onUpdate compares it with shown_ and calls show() only on a change.
 */
#include "components/selection_mark.h"

#include "platform/core/engine.h"
#include "platform/ui/controls.h"

void SelectionMark::describe(engine::Describe<SelectionMark>& d) {
    d.field("buttons", &SelectionMark::buttons)
        .field("markName", &SelectionMark::markName)
        .field("canvas", &SelectionMark::canvas)
        .field("watch", &SelectionMark::watch)
        .field("selected", &SelectionMark::selected);
}

void SelectionMark::onStart() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::GameObject* o = buttons[i].get();
        engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
        if (!b) {
            engine().log().error("\"" + gameObject().path() + "\": SelectionMark: buttons[" + std::to_string(i) + "] has no Button");
            // Skipping keeps i equal to the position in buttons, so the remaining buttons still
            // select their own index.
            continue;
        }
        if (!o->findChild(markName))
            engine().log().error("\"" + o->path() + "\": SelectionMark: no child \"" + markName + "\" to mark it with");
        // A handle, not this: the button may outlive the mark.
        b->onClick.addListener([self = engine::Handle<SelectionMark>(this), i] {
            if (SelectionMark* me = self.get()) me->selected = int32_t(i);
        });
    }
    // Puts the marks right at once instead of at the next update.
    onUpdate();
}

void SelectionMark::onUpdate() {
    // With a canvas, its value replaces whatever a click put in selected. A watch other than 1 or
    // 2 reads the colour.
    if (engine::PaintCanvas* c = canvas.get()) selected = watch == 1 ? c->tool : watch == 2 ? c->brushSize : c->colour;
    // shown_ starts at -2, which is neither -1 nor an index, so a start with nothing selected
    // still hides all the marks.
    if (selected != shown_) show(selected);
}

// An index outside the row, such as -1, hides every mark.
void SelectionMark::show(int32_t index) {
    shown_ = index;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (engine::GameObject* o = buttons[i].get())
            if (engine::GameObject* mark = o->findChild(markName))
                if (mark->activeSelf() != (int32_t(i) == index)) mark->setActive(int32_t(i) == index);
}
