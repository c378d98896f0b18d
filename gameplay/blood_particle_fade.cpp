#include "gameplay/blood_particle_fade.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "components/on_drag_fade.h"
#include "components/tool_controller.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"

namespace {

template <class T>
T& need(const engine::Handle<T>& h, const char* what) {
    if (!h) throw std::runtime_error(std::string(what) + " is not set");
    return *h;
}

template <class T>
T& needComponent(engine::GameObject& o, const char* what, size_t index = 0) {
    T* c = o.getComponent<T>(index);
    if (!c) throw std::runtime_error("\"" + o.path() + "\" has no " + what);
    return *c;
}

}  // namespace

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
    if (!need(OnDragFade::instance, "OnDragFade.instance").isMoving) return;
    SelectedLevelCustomers& director = need(SelectedLevelCustomers::Instance, "SelectedLevelCustomers.Instance");
    director.HandStirlizerSound();
    myAlpha = myAlpha - 0.001f;

    engine::GameObject& self = gameObject();
    engine::Image& image = needComponent<engine::Image>(self, "Image");
    tempColor = {image.color.r, image.color.g, image.color.b, myAlpha};
    image.color = tempColor;
    needComponent<engine::Image>(need(ProgressBarSanitizer, "ProgressBarSanitizer"), "Image").setFillAmount(myAlpha);
    need(ProgressPercentage, "ProgressPercentage").setText(std::to_string(long(std::nearbyint(myAlpha * 100.f))) + "%");

    if (image.color.a > 0) return;
    completed_ = true;
    need(NextButton, "NextButton").setActive(true);
    C.setEnabled(false);
    engine::GameObject& tool = C.gameObject();
    needComponent<engine::TweenPosition>(tool, "second TweenPosition", 1).playReverse();
    needComponent<ToolController>(tool, "ToolController").setEnabled(false);
    engine::GameObject* barParent = need(ProgressBarSanitizer, "ProgressBarSanitizer").parent();
    if (!barParent) throw std::runtime_error("ProgressBarSanitizer has no parent bar");
    needComponent<engine::TweenScale>(*barParent, "TweenScale").playReverse();
    engine::GameObject& bar = need(ProgressBar, "ProgressBar");
    needComponent<engine::Image>(bar.child(0), "Image").setFillAmount(1.0f);
    needComponent<engine::TweenScale>(bar, "TweenScale").playReverse();
    self.child(0).setActive(true);
    director.TattooCompletionSound();
    invoke("GameObjectSetActiveFalse", 2);
}

void BloodParticleFade::GameObjectSetActiveFalse() {
    gameObject().setActive(false);
    need(SelectedLevelCustomers::Instance, "SelectedLevelCustomers.Instance").HandSnitizerOffPaintOn();
}
