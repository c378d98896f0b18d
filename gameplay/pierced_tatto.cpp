#include "gameplay/pierced_tatto.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "components/on_drag_fade.h"
#include "components/tool_controller.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "screens/ui_helper.h"

engine::Handle<PiercedTatto> PiercedTatto::Instance;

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

void PiercedTatto::onStart() { Instance = this; }

void PiercedTatto::onContact(engine::BoxCollider2D& C) {
    OnDragFade& drag = need(OnDragFade::instance, "OnDragFade.instance");
    // A machine resting on the skin does no work, and nothing but the machine inks.
    if (!drag.isMoving || !C.gameObject().compareTag("Machine")) return;
    need(SelectedLevelCustomers::Instance, "SelectedLevelCustomers.Instance").TattooMachineSound();
    Pen = &C.gameObject();
    myAlpha = myAlpha + 0.001f;
    isPiercing = true;

    engine::GameObject& self = gameObject();
    engine::Image& image = needComponent<engine::Image>(self, "Image");
    tempColor = {image.color.r, image.color.g, image.color.b, myAlpha};
    image.color = tempColor;
    needComponent<engine::Image>(self.child(0), "Image").color = tempColor;

    needComponent<engine::Image>(need(ProgressBarCurrentTattoo, "ProgressBarCurrentTattoo").child(0), "Image").setFillAmount(myAlpha);
    // nearbyint rounds a half to the even neighbour.
    need(ProgressPercentage, "ProgressPercentage").setText(std::to_string(long(std::nearbyint(myAlpha * 100.f))) + "%");

    if (image.color.a < 1.0f) return;
    // Fully inked: the blood takes over from the machine.
    needComponent<engine::BoxCollider2D>(self, "BoxCollider2D").setEnabled(false);
    needComponent<engine::BoxCollider2D>(need(BloodPrticles, "BloodPrticles"), "BoxCollider2D").setEnabled(true);
    C.setEnabled(false);
    engine::GameObject& machine = C.gameObject();
    needComponent<engine::TweenPosition>(machine, "second TweenPosition", 1).playReverse();
    needComponent<ToolController>(machine, "ToolController").setEnabled(false);
    needComponent<engine::TweenScale>(need(PainMeter, "PainMeter"), "TweenScale").playReverse();
    needComponent<engine::TweenScale>(need(ProgressBarCurrentTattoo, "ProgressBarCurrentTattoo"), "TweenScale").playReverse();
    need(HandSanitizer, "HandSanitizer").setActive(true);
    need(HandSanitizerProgressBar, "HandSanitizerProgressBar").setActive(true);
    needComponent<engine::Image>(need(ProgressBarMainTattoo, "ProgressBarMainTattoo").child(0), "Image").setFillAmount(0.6f);
}

void PiercedTatto::onContactEnd(engine::BoxCollider2D&) { isPiercing = false; }

float PiercedTatto::needleAngle() const {
    float z = std::fmod(need(Needle, "Needle").transform.localRotation, 360.f);
    if (z < 0) z += 360.f;
    if (z >= 360.f) z = 0;
    return z;
}

void PiercedTatto::setNeedle(float z) { need(Needle, "Needle").transform.localRotation = z; }

void PiercedTatto::onUpdate() {
    // A paused game stands still: the needle neither climbs nor sinks, so
    // pausing mid-inking can never fail the level behind the pause panel.
    if (engine().time().timeScale() == 0) return;
    float z = needleAngle();
    if (isPiercing) {
        engine().log().write("+++++++++++++++++++++++++++++++++++++++++++++++++");
        // Just under 360 is a needle that sank a hair below 0; it climbs from 0.
        if (z >= 180.f) z = 0;
        if (z >= kTopAngle) return;
        setNeedle(z + kNeedleStep);
        float after = needleAngle();
        if (z < kFailAngle && after >= kFailAngle) need(UIHelper::Instance, "UIHelper.Instance").levelFailFunction();
    } else if (z > 0 && z < 180.f) {
        setNeedle(z - kNeedleStep);
    } else {
        setNeedle(0);
    }
}

void PiercedTatto::PenEnable() { needComponent<engine::BoxCollider2D>(need(Pen, "Pen"), "BoxCollider2D").setEnabled(true); }

void PiercedTatto::PenDisable() { needComponent<engine::BoxCollider2D>(need(Pen, "Pen"), "BoxCollider2D").setEnabled(false); }
