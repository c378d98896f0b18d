/*
 * Turns the needle's angle and the customer kind into one index into faces every frame, and
 * touches the image only when that sprite differs from the one shown.
 */
#include "gameplay/pain_face.h"

#include "gameplay/pierced_tatto.h"
#include "gameplay/selected_level_customers.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

int PainFace::stepFor(float angle) const {
    int step = 0;
    for (float a : angles)
        if (angle >= a && step < kSteps - 1) ++step;
    return step;
}

void PainFace::onUpdate() {
    const PiercedTatto* work = PiercedTatto::Instance.get();
    const SelectedLevelCustomers* director = SelectedLevelCustomers::Instance.get();
    auto* image = gameObject().getComponent<engine::Image>();
    if (!work || !director || !image) return;
    // Customer 2 with the needle at 120 has passed 40 and 100, so step 2 and index 2 * 4 + 2 = 10.
    const size_t at = size_t(director->customerNumber) * kSteps + size_t(stepFor(work->needleAngle()));
    if (director->customerNumber < 0 || at >= faces.size()) return;
    if (image->sprite != faces[at]) image->setSprite(faces[at]);
}
