#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"

// The customer's face beside the pain meter: it winces, grimaces and screws
// itself up as the needle climbs, and relaxes as it sinks. The faces are by
// customer kind (the director's customerNumber), `kSteps` a kind, calm first;
// `angles` are where each later face takes over.
class PainFace : public engine::Component {
public:
    static constexpr int kSteps = 4;
    std::vector<engine::SpriteRef> faces;
    std::vector<float> angles{40, 100, 140};

    // The face for a needle at `angle` degrees: 0 calm .. kSteps - 1.
    int stepFor(float angle) const;

    static void describe(engine::Describe<PainFace>& d) { d.field("faces", &PainFace::faces).field("angles", &PainFace::angles); }

protected:
    void onUpdate() override;
};
