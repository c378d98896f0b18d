/*
 * Turns contacts with a moving tool into a gradual fade of the blood image, then hands the scene
 * over to the next step. myAlpha is the one measure of progress: the image's opacity, the
 * sanitizer bar and the percentage text are all set from it on each wipe. When it reaches zero,
 * completed_ blocks further contacts, the tool and bars are sent back, and a delayed call hides
 * this object and tells the director to go on.
 */
#include "gameplay/blood_particle_fade.h"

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
#include "shop/weapon_manager.h"

void BloodParticleFade::describe(engine::Describe<BloodParticleFade>& d) {
    d.field("myAlpha", &BloodParticleFade::myAlpha)
        .field("ProgressBar", &BloodParticleFade::ProgressBar)
        .field("NextButton", &BloodParticleFade::NextButton)
        .field("ProgressBarSanitizer", &BloodParticleFade::ProgressBarSanitizer)
        .field("ProgressPercentage", &BloodParticleFade::ProgressPercentage)
        .operation("GameObjectSetActiveFalse", &BloodParticleFade::GameObjectSetActiveFalse);
}

void BloodParticleFade::onContact(engine::BoxCollider2D& C) {
    // The blood's own collider stays on after the wiping, so any other collider
    // could wipe on below zero and hand over a second time; once is the job.
    if (completed_) return;
    // A tool that merely rests on the blood wipes nothing; the drag has to be moving.
    if (!engine::require(OnDragFade::instance, "OnDragFade.instance").isMoving) return;
    SelectedLevelCustomers& director = engine::require(SelectedLevelCustomers::Instance, "SelectedLevelCustomers.Instance");
    director.HandStirlizerSound();
    // Looked up once and kept, so a machine changed after the first wipe does not alter the speed
    // of this one.
    if (wipeScale_ < 0) wipeScale_ = WeaponManager::workOf(WeaponManager::machineInUse(engine().prefs()), engine().prefs()).wipeScale;
    // At a scale of 1 the fade takes about 1000 contacts from full opacity, at a scale of 2 about
    // 500.
    myAlpha = myAlpha - 0.001f * wipeScale_;

    engine::GameObject& self = gameObject();
    engine::Image& image = engine::requireComponent<engine::Image>(self, "Image");
    tempColor = {image.color.r, image.color.g, image.color.b, myAlpha};
    image.color = tempColor;
    engine::requireComponent<engine::Image>(engine::require(ProgressBarSanitizer, "ProgressBarSanitizer"), "Image").setFillAmount(myAlpha);
    // Rounded to a whole percent: 0.456 shows "46%". A last step slightly below zero still shows
    // "0%".
    engine::require(ProgressPercentage, "ProgressPercentage").setText(std::to_string(long(std::nearbyint(myAlpha * 100.f))) + "%");

    if (image.color.a > 0) return;
    completed_ = true;
    engine::require(NextButton, "NextButton").setActive(true);
    C.setEnabled(false);
    engine::GameObject& tool = C.gameObject();
    // The index counts from 0, so 1 picks the second TweenPosition on the tool; the order of those
    // components in the scene matters.
    engine::requireComponent<engine::TweenPosition>(tool, "second TweenPosition", 1).playReverse();
    engine::requireComponent<ToolController>(tool, "ToolController").setEnabled(false);
    engine::GameObject* barParent = engine::require(ProgressBarSanitizer, "ProgressBarSanitizer").parent();
    if (!barParent) throw std::runtime_error("ProgressBarSanitizer has no parent bar");
    engine::requireComponent<engine::TweenScale>(*barParent, "TweenScale").playReverse();
    engine::GameObject& bar = engine::require(ProgressBar, "ProgressBar");
    engine::requireComponent<engine::Image>(bar.child(0), "Image").setFillAmount(1.0f);
    engine::requireComponent<engine::TweenScale>(bar, "TweenScale").playReverse();
    self.child(0).setActive(true);
    director.TattooCompletionSound();
    // The name matches the operation registered in describe, so the two have to change together.
    invoke("GameObjectSetActiveFalse", 2);
}

void BloodParticleFade::GameObjectSetActiveFalse() {
    gameObject().setActive(false);
    engine::require(SelectedLevelCustomers::Instance, "SelectedLevelCustomers.Instance").HandSnitizerOffPaintOn();
}
