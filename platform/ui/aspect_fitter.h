#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace engine {

enum class AspectMode : int32_t { None = 0, FitInParent = 3, EnvelopeParent = 4 };

// Keeps its object's rectangle at aspectRatio (width / height) inside its
// parent's: FitInParent as large as fits, EnvelopeParent as small as covers
// it (a backdrop that fills any screen shape without stretching), centred on
// the anchors' box. It sets the size each frame, before drawing.
class AspectRatioFitter : public Component {
public:
    AspectMode aspectMode = AspectMode::EnvelopeParent;
    float aspectRatio = 16.0f / 9.0f;

    // Sets the size now for the parent's current rectangle.
    void fit();

    static void describe(Describe<AspectRatioFitter>& d) {
        d.field("aspectMode", &AspectRatioFitter::aspectMode).field("aspectRatio", &AspectRatioFitter::aspectRatio);
    }

protected:
    void onEnable() override { fit(); }
    void onUpdate() override { fit(); }
};

}  // namespace engine
