/*
 * Works out the wage for the star count, pays it into the wallet once, and counts the amount up on
 * the card. PayForTattoo schedules PayWage, which pays at once and only sets up the count;
 * onUpdate then runs the display, so the wallet never waits for the animation.
 */
#include "screens/success_wage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "state/constants.h"

int32_t SuccessWage::wageFor(int32_t stars, const std::string& levelMode) {
    // Three challenge stars pay 3 * 1000 + 500 = 3500; two free ones pay 1600.
    stars = std::clamp(stars, 0, 3);
    const int32_t perStar = levelMode == "ChallengeMode" ? kPerStarChallenge : kPerStarFree;
    return perStar * stars + (stars == 3 ? kThreeStarTip : 0);
}

void SuccessWage::PayForTattoo() { invoke("PayWage", 0); }

void SuccessWage::PayWage() {
    // One tattoo, one wage, however often the success entry is called.
    if (paidThisLevel_) return;
    paidThisLevel_ = true;
    paid_ = wageFor(Constants::starCount, Constants::LevelMode);
    if (wallet) {
        wallet->AddCash(paid_);
        engine().prefs().flushSoon();
    } else {
        engine().log().write("No wallet for the wage");
    }
    engine().log().write("Wage " + std::to_string(paid_) + " for " + std::to_string(Constants::starCount) + " stars");
    show(0);
    counting_ = true;
    // Starts below zero, so onUpdate shows nothing new and holds the sound until the delay has
    // passed.
    counted_ = -countDelay;
    soundDue_ = true;
    if (countDelay <= 0) startSound();
}

void SuccessWage::startSound() {
    soundDue_ = false;
    if (countSound) countSound->play();
}

void SuccessWage::show(int32_t amount) {
    if (amountText) amountText->setText("+" + std::to_string(amount));
}

void SuccessWage::onUpdate() {
    if (!counting_) return;
    // Real time: the count runs on the card whatever the game's speed.
    counted_ += float(engine().time().unscaledDeltaTime());
    if (counted_ < 0) return;
    if (soundDue_) startSound();
    const float t = countSeconds > 0 ? std::min(1.f, counted_ / countSeconds) : 1.f;
    // Eases out: the last coins come slower.
    const float eased = 1.f - (1.f - t) * (1.f - t);
    // Halfway, eased is 0.75, so 3500 shows as 2625; at the end it is exactly 1.
    show(int32_t(std::lround(double(paid_) * double(eased))));
    if (t >= 1.f) counting_ = false;
}
