/*
 * Plays the success panel's animation from a single clock that restarts each time the panel is
 * enabled. onEnable takes a snapshot of the active stars, shrinks them to nothing, hides the
 * distracting objects and sets the line and the smile. onUpdate then scales the stars in turn,
 * starts a chime for each and moves the confetti that burst creates with the first one. onDisable
 * gives back what was hidden and clears the pieces.
 */
#include "screens/success_moment.h"

#include <algorithm>
#include <cmath>

#include "gameplay/selected_level_customers.h"
#include "platform/core/engine.h"
#include "state/constants.h"

void SuccessMoment::describe(engine::Describe<SuccessMoment>& d) {
    using M = SuccessMoment;
    d.field("Stars", &M::Stars)
        .field("starSounds", &M::starSounds)
        .field("audioSource", &M::audioSource)
        .field("firstStar", &M::firstStar)
        .field("betweenStars", &M::betweenStars)
        .field("popTime", &M::popTime)
        .field("confetti", &M::confetti)
        .field("confettiPieces", &M::confettiPieces)
        .field("confettiColours", &M::confettiColours)
        .field("confettiSprite", &M::confettiSprite)
        .field("face", &M::face)
        .field("smiles", &M::smiles)
        .field("closingLine", &M::closingLine)
        .field("linesByStars", &M::linesByStars)
        .field("hideWhileShown", &M::hideWhileShown);
}

namespace {

// Overshoots a little and settles: a pop.
float popScale(float t) {
    // The curve meets both clamped ends exactly, so there is no jump. It peaks at about 1.1 near t
    // = 0.58, then falls back to 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float c = 1.70158f, u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

constexpr float kGravity = -1400;  // reference units per second squared
constexpr float kConfettiLife = 1.8f;

}  // namespace

std::string SuccessMoment::lineFor(int32_t stars) const {
    // Must come before the clamp, whose upper bound would be -1 for an empty list. With four
    // lines, 5 stars give entry 3 and -1 gives entry 0.
    if (linesByStars.empty()) return "";
    return linesByStars[size_t(std::clamp<int32_t>(stars, 0, int32_t(linesByStars.size()) - 1))];
}

void SuccessMoment::onEnable() {
    clock_ = 0;
    popped_ = 0;
    popping_.clear();
    // The controller shows the earned stars before it opens the panel.
    for (const auto& star : Stars)
        if (engine::GameObject* s = star.get(); s && s->activeSelf()) {
            // Zero scale keeps the star active but unseen until its turn in onUpdate.
            s->transform.localScale = {0, 0, 1};
            popping_.push_back(star);
        }
    hidden_.clear();
    // Only objects that are active now are remembered, so onDisable does not switch on something
    // that was already off.
    for (const auto& o : hideWhileShown)
        if (engine::GameObject* g = o.get(); g && g->activeSelf()) {
            g->setActive(false);
            hidden_.push_back(o);
        }
    if (engine::GameObject* line = closingLine.get())
        if (auto* text = line->getComponent<engine::Text>()) text->setText(lineFor(Constants::starCount));
    if (engine::GameObject* f = face.get())
        if (auto* image = f->getComponent<engine::Image>()) {
            const SelectedLevelCustomers* director = SelectedLevelCustomers::Instance.get();
            // Without a director the kind is -1, and the face keeps its present sprite, as it does
            // for a kind beyond the list of smiles.
            const int32_t kind = director ? director->customerNumber : -1;
            if (kind >= 0 && size_t(kind) < smiles.size()) image->setSprite(smiles[size_t(kind)]);
        }
}

void SuccessMoment::onDisable() {
    for (const auto& o : hidden_)
        if (engine::GameObject* g = o.get()) g->setActive(true);
    hidden_.clear();
    for (const Piece& p : pieces_)
        if (engine::GameObject* g = p.object.get()) g->setActive(false);
    pieces_.clear();
}

void SuccessMoment::onUpdate() {
    const float dt = float(engine().time().deltaTime());
    clock_ += dt;
    for (size_t k = 0; k < popping_.size(); ++k) {
        engine::GameObject* star = popping_[k].get();
        if (!star) continue;
        // With the defaults the third star (k = 2) starts at 0.35 + 2 * 0.4 = 1.15 seconds.
        const float start = firstStar + float(k) * betweenStars;
        const float s = popScale((clock_ - start) / std::max(popTime, 1e-3f));
        star->transform.localScale = {s, s, 1};
        // popped_ is the index of the next star to chime, so each chimes once. A long frame that
        // passes several starts chimes them all, in order.
        if (int(k) == popped_ && clock_ >= start) {
            ++popped_;
            if (audioSource && !starSounds.empty()) audioSource->playOneShot(starSounds[std::min(k, starSounds.size() - 1)]);
            if (k == 0) burst();
        }
    }
    for (Piece& p : pieces_) {
        engine::GameObject* g = p.object.get();
        if (!g || !g->activeSelf()) continue;
        p.velocity.y += kGravity * dt;
        g->transform.localPosition.x += p.velocity.x * dt;
        g->transform.localPosition.y += p.velocity.y * dt;
        g->transform.localRotation += p.spin * dt;
        if (auto* image = g->getComponent<engine::Image>()) {
            const float age = clock_ - firstStar;
            // Opaque for the first half of the life, then a linear fade: with 1.8 seconds, alpha
            // is 1 at 0.9, 0.5 at 1.35 and 0 at 1.8.
            image->color.a = std::clamp(2 * (1 - age / kConfettiLife), 0.f, 1.f);
            if (age >= kConfettiLife) g->setActive(false);
        }
    }
}

void SuccessMoment::burst() {
    engine::GameObject* from = confetti.get();
    if (!from || confettiPieces <= 0) return;
    engine::Random& random = engine().random();
    for (int32_t i = 0; i < confettiPieces; ++i) {
        engine::GameObject& piece = engine().createObject("Piece" + std::to_string(i), from);
        piece.rect = engine::RectTransform{};
        piece.rect->sizeDelta = {float(random.range(14, 26)), float(random.range(8, 14))};
        auto& image = piece.addComponent<engine::Image>();
        image.setSprite(confettiSprite);
        image.raycastTarget = false;
        if (!confettiColours.empty()) image.color = confettiColours[size_t(i) % confettiColours.size()];
        // Fanned upwards, faster in the middle of the fan.
        const float angle = 0.35f + 2.44f * float(i) / float(std::max(1, confettiPieces - 1));
        const float speed = float(random.range(700, 1250));
        // The angles run from 0.35 to 2.79 radians, so every piece starts with an upward speed,
        // which kGravity then turns into a fall.
        pieces_.push_back({&piece, {std::cos(angle) * speed, std::sin(angle) * speed}, float(random.range(-540, 540))});
    }
}
