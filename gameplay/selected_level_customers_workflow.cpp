// The tattoo work of the director: design, sticker, machine, sanitizer,
// the hand-over to painting and the closing zoom-out.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "components/sprite_animation.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/require.h"
#include "platform/paint/page_button.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "screens/ui_helper.h"

namespace {

// By its registered name, so the director does not depend on the animator's header.
void enableByTypeName(engine::GameObject& o, const char* type) {
    // Stops at the first component whose registered name matches and passes over those without
    // type information. When none matches it throws, so a wrongly built body part shows up as an
    // error.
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
    // A negative currentBodyPart turns into a huge size_t, so at() throws for it just as it does
    // for an index past the end.
    return engine::require(d.BodyParts.at(size_t(d.currentBodyPart)), "BodyParts entry");
}
// These helpers rely on the order of children in the scene. Under a body part, child 0 is the
// inking layer and child 1 holds the stencil as its first child; the sticker is the stencil's
// second child. Reordering them would send the steps below to the wrong object.
static engine::GameObject& stencil(const SelectedLevelCustomers& d) { return bodyPart(d).child(1).child(0); }
static engine::GameObject& sticker(const SelectedLevelCustomers& d) { return stencil(d).child(1); }
static engine::GameObject& inkingLayer(const SelectedLevelCustomers& d) { return bodyPart(d).child(0); }

void SelectedLevelCustomers::OnTattooWork() {
    engine::require(BodySelectionPanel, "BodySelectionPanel").setActive(true);
    BringAttendantAndOnTattooSelectionPanel();
}

// Remembers the chosen design for the later steps. currentTatto indexes both tattoesSprites and
// tattoPages, so the two lists must keep the same order.
void SelectedLevelCustomers::OnClickDragTattoOn(int tattoID) {
    engine::require(TapSound, "TapSound").play();
    currentTatto = tattoID;
    engine::Image& image = engine::requireComponent<engine::Image>(stencil(*this), "Image");
    image.setEnabled(true);
    image.setSprite(tattoesSprites.at(size_t(currentTatto)));
    // The native size comes from the sprite, so it is taken after the new sprite is set.
    image.setNativeSize();
    sticker(*this).setActive(true);
    enableByTypeName(bodyPart(*this), "Animator");
}

void SelectedLevelCustomers::AttandantIn() {
    engine::GameObject& attendant = engine::require(AttenndantTatto, "AttenndantTatto");
    attendant.setActive(true);
    // The attendant's first child carries two position tweens: number 0 brings the attendant in
    // and number 1, used by AttandantOut, takes the attendant away. Swapping them in the scene
    // swaps the movements.
    auto& in = engine::requireComponent<engine::TweenPosition>(attendant.child(0), "first TweenPosition", 0);
    in.setEnabled(true);
    // Rewinding first lets the entrance play in full again on a later visit.
    in.resetToBeginning();
    in.playForward();
}

void SelectedLevelCustomers::AttandantOut() {
    auto& out = engine::requireComponent<engine::TweenPosition>(engine::require(AttenndantTatto, "AttenndantTatto").child(0),
                                                                "second TweenPosition", 1);
    out.setEnabled(true);
    out.resetToBeginning();
    out.playForward();
}

// Begins a timed run: the peel animation gets 0.5 before the sticker is hidden, and the machine
// appears 1 after that, 1.5 after the press.
void SelectedLevelCustomers::OnClickStickerPeelOff() {
    engine::require(TapSound, "TapSound").play();
    engine::requireComponent<SpriteAnimation>(sticker(*this), "SpriteAnimation").setEnabled(true);
    invoke("PeeledOffStickerOff", 0.5);
}

void SelectedLevelCustomers::PeeledOffStickerOff() {
    sticker(*this).setActive(false);
    OnSelectTattoButtonPressed();
    invoke("TattooMachine", 1);
}

// Plays the selection panel's tween backwards, undoing its entrance, and brings up the meter and
// both progress bars for the inking.
void SelectedLevelCustomers::OnSelectTattoButtonPressed() {
    engine::requireComponent<engine::TweenPosition>(engine::require(TattoSelectionPanel, "TattoSelectionPanel"), "TweenPosition")
        .playReverse();
    engine::require(PainMeter, "PainMeter").setActive(true);
    engine::require(TattoPiercingProgressBar, "TattoPiercingProgressBar").setActive(true);
    engine::require(TattoProgressBar, "TattoProgressBar").setActive(true);
}

void SelectedLevelCustomers::TattooMachine() { engine::require(TattoHandWithMachine, "TattoHandWithMachine").setActive(true); }

// Puts the chosen design on the inking layer and fades it in from the start. It needs currentTatto
// from OnClickDragTattoOn, and the sanitizer hand follows 2 later.
void SelectedLevelCustomers::TattooPiercing() {
    engine::GameObject& layer = inkingLayer(*this);
    // The layer carries one picture; pressing again reuses it.
    engine::Image* image = layer.getComponent<engine::Image>();
    if (!image) image = &layer.addComponent<engine::Image>();
    layer.child(1).setActive(true);
    layer.child(0).setActive(true);
    image->setSprite(tattoesSprites.at(size_t(currentTatto)));
    image->setNativeSize();
    auto& fade = engine::requireComponent<engine::TweenAlpha>(layer, "TweenAlpha");
    fade.setEnabled(true);
    fade.resetToBeginning();
    fade.playForward();
    invoke("HandSnitizer", 2);
}

void SelectedLevelCustomers::HandSnitizer() {
    engine::GameObject& hand = engine::require(TattoHandWithSanitizer, "TattoHandWithSanitizer");
    auto& in = engine::requireComponent<engine::TweenPosition>(hand, "TweenPosition");
    // The tween is rewound while the hand may still be hidden, so that on being activated it
    // appears at the start of its path and not where it last stopped.
    in.resetToBeginning();
    in.playForward();
    hand.setActive(true);
}

// Sounds asked for on every contact step run on instead of restarting.
void SelectedLevelCustomers::TattooMachineSound() {
    auto& s = engine::require(MachineSound, "MachineSound");
    if (!s.isPlaying()) s.play();
}

void SelectedLevelCustomers::HandStirlizerSound() {
    auto& s = engine::require(HandSanitizingSound, "HandSanitizingSound");
    if (!s.isPlaying()) s.play();
}

void SelectedLevelCustomers::TattooCompletionSound() {
    auto& s = engine::require(TattooCompleteSound, "TattooCompleteSound");
    if (!s.isPlaying()) s.play();
}

// Shows the customer's pop-up for 6 before the painting step takes over.
void SelectedLevelCustomers::HandSnitizerOffPaintOn() {
    engine::require(InGameCustomerPopUp, "InGameCustomerPopUp").setActive(true);
    invoke("HandSnitizerOffPaintOnDelay", 6);
}

void SelectedLevelCustomers::HandSnitizerOffPaintOnDelay() {
    engine::PageButton* button = engine::PageButton::instance(engine());
    if (!button) throw std::runtime_error("the painting canvas's page button has not started");
    // The page has to be set before Click below, so that the press acts on the page of the current
    // design. The body part's sprites are switched on in between, ready for the painting view.
    button->setPage(tattoPages.at(size_t(currentTatto)));
    engine::require(BodyPartsSprites, "BodyPartsSprites").setActive(true);
    engine::require(BodyPartsCameraSprites.at(size_t(currentBodyPart)), "BodyPartsCameraSprites entry").setActive(true);
    button->Click();
}

// Both cameras follow one slider at a fixed ratio, so tattoo and body zoom together: a value of 5
// gives sizes 500 and 10.5. Changing one factor alone would make the design drift in scale against
// the skin.
void SelectedLevelCustomers::TattooResize() {
    float v = engine::requireComponent<engine::Slider>(engine::require(TattooSizeSlider, "TattooSizeSlider"), "Slider").value();
    engine::requireComponent<engine::Camera>(engine::require(TattooCamera, "TattooCamera"), "Camera").orthographicSize = v * 100.f;
    engine::requireComponent<engine::Camera>(engine::require(BodyCamera, "BodyCamera"), "Camera").orthographicSize = v * 2.1f;
}

void SelectedLevelCustomers::ChangeSliderValue() {
    auto& slider = engine::requireComponent<engine::Slider>(engine::require(TattooSizeSlider, "TattooSizeSlider"), "Slider");
    slider.setValue(5);
    TattooResize();
    slider.setValue(7);
    TattooResize();
}

// The repeat interval is the length of the current frame, read once here; TattooZoomOut reads the
// frame time afresh on each step.
void SelectedLevelCustomers::TattooZoomOutInInvokeRepeating() {
    float d0 = engine().time().deltaTime();
    invokeRepeating("TattooZoomOut", 0, d0);
}

void SelectedLevelCustomers::TattooZoomOut() {
    auto& slider = engine::requireComponent<engine::Slider>(engine::require(TattooSizeSlider, "TattooSizeSlider"), "Slider");
    float v = slider.value(), m = slider.maxValue, d = engine().time().deltaTime();
    // The clamp keeps a long frame from overshooting: 0.3 would give a share of 1.5, which becomes
    // 1 and lands on the maximum.
    float f = std::clamp(5.f * d, 0.f, 1.f);
    slider.setValue(v + (m - v) * f);
    // The steps shrink as the slider nears its maximum, so the end is a threshold and not
    // equality. The slider's maximum must lie above 4.8 for the level to finish.
    if (slider.value() > 4.8f) {
        // The repeat is stopped first, so that the grading and the level's completion run once.
        cancelInvoke();
        UIHelper& ui = engine::require(UIHelper::Instance, "UIHelper.Instance");
        // Grading comes before the completion because the success reads the star count it writes.
        // Without a Grade object the count is left as it was.
        if (Grade) Grade->GradeTattoo();
        ui.levelCompleteFunction();
    }
}
