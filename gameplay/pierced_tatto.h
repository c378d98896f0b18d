#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"

// The design on the skin while it is inked: each physics step the moving
// machine touches it, the ink darkens and the bars fill; meanwhile the pain
// needle climbs frame by frame, and past 160 degrees the level fails.
class PiercedTatto : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    static engine::Handle<PiercedTatto> Instance;

    engine::Color tempColor;
    float myAlpha = 0.3f;
    GO ProgressBarMainTattoo;
    GO ProgressBarCurrentTattoo;
    engine::Handle<engine::Text> ProgressPercentage;
    GO BloodPrticles;
    GO HandSanitizer;
    GO HandSanitizerProgressBar;
    GO Needle;
    GO PainMeter;
    bool isPiercing = false;
    GO Pen;

    static constexpr float kFailAngle = 160.f;
    static constexpr float kTopAngle = 178.f;
    // Degrees per sixtieth of a second of game time: one frame's move at 60 frames/s.
    static constexpr float kNeedleStep = 0.3f;

    void PenEnable();
    void PenDisable();

    // The needle's angle about z, 0 <= z < 360.
    float needleAngle() const;
    // How far the needle moves this frame, up or down: the one place the
    // pain's pace is set.
    float needleStep() const;
    // The highest the needle has stood while piercing, for the grade.
    float highestPain() const { return highestPain_; }
    // What the machine in use does to the work (shop/weapon_manager.h):
    // read when the design starts; the studio's own machine changes nothing.
    float inkScale() const { return inkScale_; }
    float painRate() const { return painRate_; }

    static void describe(engine::Describe<PiercedTatto>& d);

protected:
    void onStart() override;
    void onUpdate() override;
    void onContact(engine::BoxCollider2D& other) override;
    void onContactEnd(engine::BoxCollider2D& other) override;

private:
    void setNeedle(float z);
    float highestPain_ = 0;
    float inkScale_ = 1.f;
    float painRate_ = 1.f;
};
