#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/ui/graphic.h"
#include "state/game_player_prefs.h"

// The customer pays for the finished tattoo: a wage by its stars (an
// appointment of the challenge pays more, three stars bring a tip), paid into
// the wallet and flushed at once, then shown on the success card counting up
// with a sound. Bound to the flow controller's onLevelComplete.
class SuccessWage : public engine::Component {
public:
    static constexpr int32_t kPerStarFree = 800;
    static constexpr int32_t kPerStarChallenge = 1000;
    static constexpr int32_t kThreeStarTip = 500;

    // What a tattoo of `stars` (0 to 3) pays in the given mode.
    static int32_t wageFor(int32_t stars, const std::string& levelMode);

    engine::Handle<GamePlayerPrefs> wallet;
    engine::Handle<engine::Text> amountText;  // "+3500", counting up
    engine::Handle<engine::AudioSource> countSound;
    float countSeconds = 1.05f;
    // Seconds between the pay and the start of the count (the stars come first).
    float countDelay = 0;

    // Pays on the next frame, so the wage's lines follow the success's own.
    void PayForTattoo();
    void PayWage();

    int32_t paid() const { return paid_; }

    static void describe(engine::Describe<SuccessWage>& d) {
        d.field("wallet", &SuccessWage::wallet)
            .field("amountText", &SuccessWage::amountText)
            .field("countSound", &SuccessWage::countSound)
            .field("countSeconds", &SuccessWage::countSeconds)
            .field("countDelay", &SuccessWage::countDelay)
            .operation("PayForTattoo", &SuccessWage::PayForTattoo)
            .operation("PayWage", &SuccessWage::PayWage);
    }

protected:
    void onUpdate() override;

private:
    void show(int32_t amount);
    void startSound();
    bool paidThisLevel_ = false;
    int32_t paid_ = 0;
    bool counting_ = false;
    bool soundDue_ = false;
    float counted_ = 0;  // seconds into the count; below 0 while it waits to start
};
