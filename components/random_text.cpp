/*
 * Activates one randomly drawn entry of textArray at start; the others are not hidden here, so
 * they must already be inactive.
 */
#include "components/random_text.h"

#include <stdexcept>
#include <string>

#include "platform/core/engine.h"

void RandomText::onStart() {
    int k = engine().random().range(0, 3);
    // at() throws if the list is shorter than the drawn index needs.
    engine::GameObject* text = textArray.at(size_t(k)).get();
    if (!text) throw std::runtime_error("textArray[" + std::to_string(k) + "] is not set");
    text->setActive(true);
}
