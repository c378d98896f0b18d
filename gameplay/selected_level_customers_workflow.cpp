// The tattoo work of the director: design, sticker, machine, sanitizer,
// the hand-over to painting and the closing zoom-out.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "components/sprite_animation.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "screens/ui_helper.h"

namespace {

engine::GameObject& need(const engine::Handle<engine::GameObject>& h, const char* what) {
    if (!h) throw std::runtime_error(std::string(what) + " is not set");
    return *h;
}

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

// By its registered name, so the director does not depend on the animator's header.
void enableByTypeName(engine::GameObject& o, const char* type) {
    for (auto& c : o.components())
        if (c->typeInfo() && c->typeInfo()->name == type) {
            c->setEnabled(true);
            return;
        }
    throw std::runtime_error("\"" + o.path() + "\" has no " + type);
}

}  // namespace

// B, the presented body part; S, its stencil; K, the sticker; T, the inking layer.
static engine::GameObject& bodyPart(const SelectedLevelCustomers& d) {
    return need(d.BodyParts.at(size_t(d.currentBodyPart)), "BodyParts entry");
}
static engine::GameObject& stencil(const SelectedLevelCustomers& d) { return bodyPart(d).child(1).child(0); }
static engine::GameObject& sticker(const SelectedLevelCustomers& d) { return stencil(d).child(1); }
static engine::GameObject& inkingLayer(const SelectedLevelCustomers& d) { return bodyPart(d).child(0); }

void SelectedLevelCustomers::OnTattooWork() {
    need(BodySelectionPanel, "BodySelectionPanel").setActive(true);
    BringAttendantAndOnTattooSelectionPanel();
}

void SelectedLevelCustomers::OnClickDragTattoOn(int tattoID) {
    need(TapSound, "TapSound").play();
    currentTatto = tattoID;
    engine::Image& image = needComponent<engine::Image>(stencil(*this), "Image");
    image.setEnabled(true);
    image.setSprite(tattoesSprites.at(size_t(currentTatto)));
    image.setNativeSize();
    sticker(*this).setActive(true);
    enableByTypeName(bodyPart(*this), "Animator");
}

void SelectedLevelCustomers::AttandantIn() {
    engine::GameObject& attendant = need(AttenndantTatto, "AttenndantTatto");
    attendant.setActive(true);
    auto& in = needComponent<engine::TweenPosition>(attendant.child(0), "first TweenPosition", 0);
    in.setEnabled(true);
    in.resetToBeginning();
    in.playForward();
}

void SelectedLevelCustomers::AttandantOut() {
    auto& out = needComponent<engine::TweenPosition>(need(AttenndantTatto, "AttenndantTatto").child(0), "second TweenPosition", 1);
    out.setEnabled(true);
    out.resetToBeginning();
    out.playForward();
}

void SelectedLevelCustomers::OnClickStickerPeelOff() {
    need(TapSound, "TapSound").play();
    needComponent<SpriteAnimation>(sticker(*this), "SpriteAnimation").setEnabled(true);
    invoke("PeeledOffStickerOff", 0.5);
}

void SelectedLevelCustomers::PeeledOffStickerOff() {
    sticker(*this).setActive(false);
    OnSelectTattoButtonPressed();
    invoke("TattooMachine", 1);
}

void SelectedLevelCustomers::OnSelectTattoButtonPressed() {
    needComponent<engine::TweenPosition>(need(TattoSelectionPanel, "TattoSelectionPanel"), "TweenPosition").playReverse();
    need(PainMeter, "PainMeter").setActive(true);
    need(TattoPiercingProgressBar, "TattoPiercingProgressBar").setActive(true);
    need(TattoProgressBar, "TattoProgressBar").setActive(true);
}

void SelectedLevelCustomers::TattooMachine() { need(TattoHandWithMachine, "TattoHandWithMachine").setActive(true); }

void SelectedLevelCustomers::TattooPiercing() {
    engine::GameObject& layer = inkingLayer(*this);
    // The layer carries one picture; pressing again reuses it.
    engine::Image* image = layer.getComponent<engine::Image>();
    if (!image) image = &layer.addComponent<engine::Image>();
    layer.child(1).setActive(true);
    layer.child(0).setActive(true);
    image->setSprite(tattoesSprites.at(size_t(currentTatto)));
    image->setNativeSize();
    auto& fade = needComponent<engine::TweenAlpha>(layer, "TweenAlpha");
    fade.setEnabled(true);
    fade.resetToBeginning();
    fade.playForward();
    invoke("HandSnitizer", 2);
}

void SelectedLevelCustomers::HandSnitizer() {
    engine::GameObject& hand = need(TattoHandWithSanitizer, "TattoHandWithSanitizer");
    auto& in = needComponent<engine::TweenPosition>(hand, "TweenPosition");
    in.resetToBeginning();
    in.playForward();
    hand.setActive(true);
}

// Sounds asked for on every contact step run on instead of restarting.
void SelectedLevelCustomers::TattooMachineSound() {
    auto& s = need(MachineSound, "MachineSound");
    if (!s.isPlaying()) s.play();
}

void SelectedLevelCustomers::HandStirlizerSound() {
    auto& s = need(HandSanitizingSound, "HandSanitizingSound");
    if (!s.isPlaying()) s.play();
}

void SelectedLevelCustomers::TattooCompletionSound() {
    auto& s = need(TattooCompleteSound, "TattooCompleteSound");
    if (!s.isPlaying()) s.play();
}

void SelectedLevelCustomers::HandSnitizerOffPaintOn() {
    need(InGameCustomerPopUp, "InGameCustomerPopUp").setActive(true);
    invoke("HandSnitizerOffPaintOnDelay", 6);
}

void SelectedLevelCustomers::HandSnitizerOffPaintOnDelay() {
    const engine::PageAssetRef& page = tattoPages.at(size_t(currentTatto));
    need(BodyPartsSprites, "BodyPartsSprites").setActive(true);
    need(BodyPartsCameraSprites.at(size_t(currentBodyPart)), "BodyPartsCameraSprites entry").setActive(true);
    // The painting canvas's page button is not in the game yet: the page it
    // would open is written to the log instead.
    engine().log().write("Painting page " + (page ? page->file : std::string("(none)")));
}

void SelectedLevelCustomers::TattooResize() {
    float v = needComponent<engine::Slider>(need(TattooSizeSlider, "TattooSizeSlider"), "Slider").value();
    needComponent<engine::Camera>(need(TattooCamera, "TattooCamera"), "Camera").orthographicSize = v * 100.f;
    needComponent<engine::Camera>(need(BodyCamera, "BodyCamera"), "Camera").orthographicSize = v * 2.1f;
}

void SelectedLevelCustomers::ChangeSliderValue() {
    auto& slider = needComponent<engine::Slider>(need(TattooSizeSlider, "TattooSizeSlider"), "Slider");
    slider.setValue(5);
    TattooResize();
    slider.setValue(7);
    TattooResize();
}

void SelectedLevelCustomers::TattooZoomOutInInvokeRepeating() {
    float d0 = engine().time().deltaTime();
    invokeRepeating("TattooZoomOut", 0, d0);
}

void SelectedLevelCustomers::TattooZoomOut() {
    auto& slider = needComponent<engine::Slider>(need(TattooSizeSlider, "TattooSizeSlider"), "Slider");
    float v = slider.value(), m = slider.maxValue, d = engine().time().deltaTime();
    float f = std::clamp(5.f * d, 0.f, 1.f);
    slider.setValue(v + (m - v) * f);
    if (slider.value() > 4.8f) {
        cancelInvoke();
        need(UIHelper::Instance, "UIHelper.Instance").levelCompleteFunction();
    }
}
