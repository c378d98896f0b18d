#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"
#include "platform/ui/graphic.h"

// The success panel's payoff, on the panel itself: the stars the controller
// showed pop in one by one, each with its own chime; a burst of confetti
// flies with the first; the customer, smiling, says a line that fits the
// grade. What the panel makes pointless (the pause button) hides while it is up.
class SuccessMoment : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> Stars;  // in order; the shown ones pop in
    std::vector<engine::AudioClipRef> starSounds;           // the k-th star's chime (the last one for the rest)
    engine::Handle<engine::AudioSource> audioSource;
    float firstStar = 0.35f;    // seconds after the panel opens
    float betweenStars = 0.4f;  // seconds from one star to the next
    float popTime = 0.3f;       // seconds a star takes to pop to its size

    engine::Handle<engine::GameObject> confetti;  // the pieces fly from its middle
    int32_t confettiPieces = 36;
    std::vector<engine::Color> confettiColours;
    engine::SpriteRef confettiSprite;

    // The customer's smile, by customer kind (the director's customerNumber),
    // and the closing line by star count: entry n for n stars.
    engine::Handle<engine::GameObject> face;
    std::vector<engine::SpriteRef> smiles;
    engine::Handle<engine::GameObject> closingLine;
    std::vector<std::string> linesByStars;

    std::vector<engine::Handle<engine::GameObject>> hideWhileShown;

    // The line for `stars` stars: the last entry for more, "" without lines.
    std::string lineFor(int32_t stars) const;
    int starsPopped() const { return popped_; }

    static void describe(engine::Describe<SuccessMoment>& d);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    struct Piece {
        engine::Handle<engine::GameObject> object;
        engine::Vec2 velocity;
        float spin = 0;
    };
    void burst();

    std::vector<engine::Handle<engine::GameObject>> popping_;  // the stars shown when the panel opened
    std::vector<engine::Handle<engine::GameObject>> hidden_;   // what was shown and is now hidden
    std::vector<Piece> pieces_;
    float clock_ = 0;
    int popped_ = 0;
};
