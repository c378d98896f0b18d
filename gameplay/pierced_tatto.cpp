#include "gameplay/pierced_tatto.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "components/on_drag_fade.h"
#include "components/tool_controller.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/require.h"
#include "platform/physics/box_collider.h"
#include "screens/ui_helper.h"
#include "shop/weapon_manager.h"
#include "state/constants.h"

engine::Handle<PiercedTatto> PiercedTatto::Instance;

void PiercedTatto::describe(engine::Describe<PiercedTatto>& d) {
    d.field("myAlpha", &PiercedTatto::myAlpha)
        .field("ProgressBarMainTattoo", &PiercedTatto::ProgressBarMainTattoo)
        .field("ProgressBarCurrentTattoo", &PiercedTatto::ProgressBarCurrentTattoo)
        .field("ProgressPercentage", &PiercedTatto::ProgressPercentage)
        .field("BloodPrticles", &PiercedTatto::BloodPrticles)
        .field("HandSanitizer", &PiercedTatto::HandSanitizer)
        .field("HandSanitizerProgressBar", &PiercedTatto::HandSanitizerProgressBar)
        .field("Needle", &PiercedTatto::Needle)
        .field("PainMeter", &PiercedTatto::PainMeter)
        .field("Pen", &PiercedTatto::Pen)
        .operation("PenEnable", &PiercedTatto::PenEnable)
        .operation("PenDisable", &PiercedTatto::PenDisable);
}

void PiercedTatto::onStart() {
    Instance = this;
    const WeaponManager::MachineWork work = WeaponManager::workOf(WeaponManager::machineInUse(engine().prefs()), engine().prefs());
    inkScale_ = work.inkScale;
    painRate_ = work.painRate;
}

void PiercedTatto::onContact(engine::BoxCollider2D& C) {
    // Nothing but the machine inks; another collider on the design (a second
    // body part's stencil) is no concern of the drag, so it is not looked up.
    if (!C.gameObject().compareTag("Machine")) return;
    // Behind the failure or success panel the level is over: the machine does
    // no work there until a revive clears the failure.
    if (Constants::isLevelFailed || Constants::isLevelCompleted) return;
    // A machine resting on the skin does no work.
    if (!engine::require(OnDragFade::instance, "OnDragFade.instance").isMoving) return;
    engine::require(SelectedLevelCustomers::Instance, "SelectedLevelCustomers.Instance").TattooMachineSound();
    Pen = &C.gameObject();
    myAlpha = myAlpha + 0.001f * inkScale_;
    isPiercing = true;

    engine::GameObject& self = gameObject();
    engine::Image& image = engine::requireComponent<engine::Image>(self, "Image");
    tempColor = {image.color.r, image.color.g, image.color.b, myAlpha};
    image.color = tempColor;
    engine::requireComponent<engine::Image>(self.child(0), "Image").color = tempColor;

    engine::requireComponent<engine::Image>(engine::require(ProgressBarCurrentTattoo, "ProgressBarCurrentTattoo").child(0), "Image")
        .setFillAmount(myAlpha);
    // nearbyint rounds a half to the even neighbour.
    engine::require(ProgressPercentage, "ProgressPercentage").setText(std::to_string(long(std::nearbyint(myAlpha * 100.f))) + "%");

    if (image.color.a < 1.0f) return;
    // Fully inked: the blood takes over from the machine.
    engine::requireComponent<engine::BoxCollider2D>(self, "BoxCollider2D").setEnabled(false);
    engine::requireComponent<engine::BoxCollider2D>(engine::require(BloodPrticles, "BloodPrticles"), "BoxCollider2D").setEnabled(true);
    C.setEnabled(false);
    engine::GameObject& machine = C.gameObject();
    engine::requireComponent<engine::TweenPosition>(machine, "second TweenPosition", 1).playReverse();
    engine::requireComponent<ToolController>(machine, "ToolController").setEnabled(false);
    engine::requireComponent<engine::TweenScale>(engine::require(PainMeter, "PainMeter"), "TweenScale").playReverse();
    engine::requireComponent<engine::TweenScale>(engine::require(ProgressBarCurrentTattoo, "ProgressBarCurrentTattoo"), "TweenScale")
        .playReverse();
    engine::require(HandSanitizer, "HandSanitizer").setActive(true);
    engine::require(HandSanitizerProgressBar, "HandSanitizerProgressBar").setActive(true);
    engine::requireComponent<engine::Image>(engine::require(ProgressBarMainTattoo, "ProgressBarMainTattoo").child(0), "Image")
        .setFillAmount(0.6f);
}

void PiercedTatto::onContactEnd(engine::BoxCollider2D&) { isPiercing = false; }

float PiercedTatto::needleAngle() const {
    // fmod keeps the sign of its input, so -0.3 stays -0.3 and becomes 359.7. A tiny negative
    // angle plus 360 can round to exactly 360.f, which the last test turns into 0 to keep the
    // result below 360.
    float z = std::fmod(engine::require(Needle, "Needle").transform.localRotation, 360.f);
    if (z < 0) z += 360.f;
    if (z >= 360.f) z = 0;
    return z;
}

// By the frame's game time, so a 120 Hz screen hurts no faster than a 60 Hz
// one and a 30 Hz one no slower, while the inking takes the same time on all.
float PiercedTatto::needleStep() const { return float(kNeedleStep * engine().time().gameSixtieths()); }

void PiercedTatto::setNeedle(float z) { engine::require(Needle, "Needle").transform.localRotation = z; }

void PiercedTatto::onUpdate() {
    // A paused game stands still: the needle neither climbs nor sinks, so
    // pausing mid-inking can never fail the level behind the pause panel.
    if (engine().time().timeScale() == 0) return;
    float z = needleAngle();
    const float step = needleStep();
    if (isPiercing) {
        engine().log().write("+++++++++++++++++++++++++++++++++++++++++++++++++");
        // Just under 360 is a needle that sank a hair below 0; it climbs from 0.
        if (z >= 180.f) z = 0;
        if (z >= kTopAngle) return;
        // The machine's ink in the cup slows the climb: its one multiplier.
        setNeedle(z + step * painRate_);
        float after = needleAngle();
        if (after > highestPain_) highestPain_ = after;
        if (z < kFailAngle && after >= kFailAngle) engine::require(UIHelper::Instance, "UIHelper.Instance").levelFailFunction();
    } else if (z > 0 && z < 180.f) {
        setNeedle(z - step);
    } else {
        setNeedle(0);
    }
}

void PiercedTatto::PenEnable() {
    engine::requireComponent<engine::BoxCollider2D>(engine::require(Pen, "Pen"), "BoxCollider2D").setEnabled(true);
}

void PiercedTatto::PenDisable() {
    engine::requireComponent<engine::BoxCollider2D>(engine::require(Pen, "Pen"), "BoxCollider2D").setEnabled(false);
}
