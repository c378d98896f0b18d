/*
 * Runs the free-mode walk-in as a chain of timed steps. onStart picks the mode; free mode draws a
 * customer kind, then the steps do their visible work through private helpers and book the next
 * step by name with invoke, until ActivateBodyPart opens the tattoo choice. The helpers schedule
 * nothing, which lets challenge-mode steps share them with their own timing. customerNumber is the
 * shared state: it indexes the pictures and walk cycles along the chain, so it must be set before
 * the first step and stay unchanged until the last.
 */
#include "gameplay/selected_level_customers.h"

#include <stdexcept>
#include <string>
#include <typeindex>

#include "components/sprite_animation.h"
#include "gameplay/selected_level_customers_detail.h"
#include "platform/core/engine.h"
#include "platform/core/require.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "state/constants.h"

// Empty until onStart runs; PainFace tests it and skips its update while it is unset.
engine::Handle<SelectedLevelCustomers> SelectedLevelCustomers::Instance;

// The operation strings are the same ones the invoke calls below use. The compiler does not
// compare them, so renaming a step means changing its string here and in each invoke that names
// it.
void SelectedLevelCustomers::describe(engine::Describe<SelectedLevelCustomers>& d) {
    using S = SelectedLevelCustomers;
    d.field("customerType", &S::customerType)
        .field("Dps", &S::Dps)
        .field("DialogCustomersImages", &S::DialogCustomersImages)
        .field("SittingCustomerImages", &S::SittingCustomerImages)
        .field("currentCustomerStaticSprite", &S::currentCustomerStaticSprite)
        .field("PressedTattoCatagoriesSprites", &S::PressedTattoCatagoriesSprites)
        .field("UnPressedTattoCatagoriesSprites", &S::UnPressedTattoCatagoriesSprites)
        .field("tattoesSprites", &S::tattoesSprites)
        .field("BodyParts", &S::BodyParts)
        .field("BodyPartsCameraSprites", &S::BodyPartsCameraSprites)
        .field("challengeModeCustomers", &S::challengeModeCustomers)
        .field("TattoCatagoriesButtons", &S::TattoCatagoriesButtons)
        .field("tattoPages", &S::tattoPages)
        .field("TattoPanels", &S::TattoPanels)
        .field("Register", &S::Register)
        .field("Conversation", &S::Conversation)
        .field("Door", &S::Door)
        .field("BodySelectionPanel", &S::BodySelectionPanel)
        .field("BodyPartsSprites", &S::BodyPartsSprites)
        .field("TattoPanelScrolRect", &S::TattoPanelScrolRect)
        .field("TattoSelectButton", &S::TattoSelectButton)
        .field("TattoSelectionPanel", &S::TattoSelectionPanel)
        .field("TattoHandWithSanitizer", &S::TattoHandWithSanitizer)
        .field("TattoHandWithMachine", &S::TattoHandWithMachine)
        .field("currentCustomer", &S::currentCustomer)
        .field("TattooSizeSlider", &S::TattooSizeSlider)
        .field("BodySizeSlider", &S::BodySizeSlider)
        .field("AttenndantTatto", &S::AttenndantTatto)
        .field("InGameCustomerPopUp", &S::InGameCustomerPopUp)
        .field("TattooCamera", &S::TattooCamera)
        .field("BodyCamera", &S::BodyCamera)
        .field("TattoProgressBar", &S::TattoProgressBar)
        .field("TattoPiercingProgressBar", &S::TattoPiercingProgressBar)
        .field("TattoStirilizingProgressBar", &S::TattoStirilizingProgressBar)
        .field("PainMeter", &S::PainMeter)
        .field("DialogCustomerImage", &S::DialogCustomerImage)
        .field("DimLight", &S::DimLight)
        .field("Attendant", &S::Attendant)
        .field("MainCustomerObj", &S::MainCustomerObj)
        .field("MainBgObj", &S::MainBgObj)
        .field("currentTattoCatagory", &S::currentTattoCatagory)
        .field("currentBodyPart", &S::currentBodyPart)
        .field("currentTatto", &S::currentTatto)
        .field("customerNumber", &S::customerNumber)
        .field("challengeModeCustomerNumber", &S::challengeModeCustomerNumber)
        .field("BgAnim", &S::BgAnim)
        .field("CustomerAnim", &S::CustomerAnim)
        .field("TapSound", &S::TapSound)
        .field("MachineSound", &S::MachineSound)
        .field("HandSanitizingSound", &S::HandSanitizingSound)
        .field("TattooCompleteSound", &S::TattooCompleteSound)
        .field("Grade", &S::Grade)
        // The walk-in.
        .operation("FreeMode", &S::FreeMode)
        .operation("BringCustomer", &S::BringCustomer)
        .operation("DialogCustomer", &S::DialogCustomer)
        .operation("OpenDoor", &S::OpenDoor)
        .operation("CloseDoor", &S::CloseDoor)
        .operation("FrontWalk", &S::FrontWalk)
        .operation("SideWalk", &S::SideWalk)
        .operation("StaticSidePose", &S::StaticSidePose)
        .operation("StartConversation", &S::StartConversation)
        .operation("FrontWalkAgain", &S::FrontWalkAgain)
        .operation("EndConversation", &S::EndConversation)
        .operation("Play2ndClipOfAnimationsOfBgAndCustomer", &S::Play2ndClipOfAnimationsOfBgAndCustomer)
        .operation("SittingPose", &S::SittingPose)
        .operation("OnDimLight", &S::OnDimLight)
        .operation("ActivateBodyPart", &S::ActivateBodyPart)
        .operation("BringAttendantAndOnTattooSelectionPanel", &S::BringAttendantAndOnTattooSelectionPanel)
        .operation("TattoCatagorySelectikon", &S::TattoCatagorySelectikon)
        // Challenge mode (selected_level_customers_challenge.cpp).
        .operation("RegisterAppointment", &S::RegisterAppointment)
        .operation("RegisterAppointmentNextButton", &S::RegisterAppointmentNextButton)
        .operation("NextCustomerChallengeModeDelay", &S::NextCustomerChallengeModeDelay)
        .operation("NextCustomerChallengeMode", &S::NextCustomerChallengeMode)
        .operation("CustomerOfChallengeMode", &S::CustomerOfChallengeMode)
        .operation("DialogCustomerChallenge", &S::DialogCustomerChallenge)
        .operation("BringCustomerChallengeMode", &S::BringCustomerChallengeMode)
        .operation("PlayAnimations", &S::PlayAnimations)
        .operation("OpenDoorChallenge", &S::OpenDoorChallenge)
        .operation("CloseDoorChallenge", &S::CloseDoorChallenge)
        .operation("FrontWalkChallenge", &S::FrontWalkChallenge)
        .operation("SideWalkChallenge", &S::SideWalkChallenge)
        .operation("StaticSidePoseChallenge", &S::StaticSidePoseChallenge)
        .operation("StartConversationChallenge", &S::StartConversationChallenge)
        .operation("FrontWalkAgainChallenge", &S::FrontWalkAgainChallenge)
        .operation("EndConversationChallenge", &S::EndConversationChallenge)
        .operation("Play2ndClipOfAnimationsOfBgAndCustomerChallenge", &S::Play2ndClipOfAnimationsOfBgAndCustomerChallenge)
        .operation("SittingPoseChallenge", &S::SittingPoseChallenge)
        .operation("OnDimLightChallenge", &S::OnDimLightChallenge)
        // The tattoo work (selected_level_customers_workflow.cpp).
        .operation("OnTattooWork", &S::OnTattooWork)
        .operation("OnClickDragTattoOn", &S::OnClickDragTattoOn)
        .operation("AttandantIn", &S::AttandantIn)
        .operation("AttandantOut", &S::AttandantOut)
        .operation("OnClickStickerPeelOff", &S::OnClickStickerPeelOff)
        .operation("PeeledOffStickerOff", &S::PeeledOffStickerOff)
        .operation("OnSelectTattoButtonPressed", &S::OnSelectTattoButtonPressed)
        .operation("TattooMachine", &S::TattooMachine)
        .operation("TattooPiercing", &S::TattooPiercing)
        .operation("HandSnitizer", &S::HandSnitizer)
        .operation("TattooMachineSound", &S::TattooMachineSound)
        .operation("HandStirlizerSound", &S::HandStirlizerSound)
        .operation("TattooCompletionSound", &S::TattooCompletionSound)
        .operation("HandSnitizerOffPaintOn", &S::HandSnitizerOffPaintOn)
        .operation("HandSnitizerOffPaintOnDelay", &S::HandSnitizerOffPaintOnDelay)
        .operation("ChangeSliderValue", &S::ChangeSliderValue)
        .operation("TattooResize", &S::TattooResize)
        .operation("TattooZoomOutInInvokeRepeating", &S::TattooZoomOutInInvokeRepeating)
        .operation("TattooZoomOut", &S::TattooZoomOut);
}

using director_detail::at;
using director_detail::cycle;

// Only free mode sends a customer in from here. Challenge mode just opens the Register and leaves
// the walk-in to later steps, and any other LevelMode value starts neither.
void SelectedLevelCustomers::onStart() {
    Instance = this;
    // Read once: a later change of mode takes effect with the next gameplay scene.
    if (Constants::LevelMode == "FreeMode") {
        FreeMode();
        engine().log().write("In Free Mode");
    }
    if (Constants::LevelMode == "ChallengeMode") {
        engine::require(Register, "Register").setActive(true);
        engine().log().write("In Challenge Mode");
    }
}

void SelectedLevelCustomers::FreeMode() {
    // Drawn before anything else, because both the walk-in steps and the conversation picture
    // index their lists by it.
    customerNumber = engine().random().range(0, 4);
    BringCustomer();
    DialogCustomer();
    // The pop-up at the end of the work shows the same face as the talk (a
    // studio without one walks its customer in all the same).
    if (InGameCustomerPopUp) showPopUpPicture(at(DialogCustomersImages, customerNumber, "DialogCustomersImages"));
    engine().log().write("In Free Mode");
}

// Starts two independent chains at once. The door's ends with CloseDoor at 8. The customer's,
// adding up the delays, reaches SideWalk at 5, StaticSidePose at 10, StartConversation at 12,
// EndConversation at 33, SittingPose at 40, OnDimLight at 46 and ActivateBodyPart at 47. Changing
// one delay shifts all the later steps of its own chain but none of the other's.
void SelectedLevelCustomers::BringCustomer() {
    startClips();
    invoke("OpenDoor", 0);
    invoke("FrontWalk", 0);
}

// Called at start-up rather than from StartConversation, so the face is already chosen when the
// Conversation object is switched on.
void SelectedLevelCustomers::DialogCustomer() { showConversationPicture(); }

void SelectedLevelCustomers::OpenDoor() {
    openDoor();
    // Timed on its own, not by the walk: at 8 the customer is 3 into the side walk that began at
    // 5. A change to the walk's delays may need a matching change here.
    invoke("CloseDoor", 8);
}

void SelectedLevelCustomers::CloseDoor() { closeDoor(); }

void SelectedLevelCustomers::FrontWalk() {
    frontWalk();
    // This delay is how long the front walk cycle runs, since sideWalk is what turns it off.
    invoke("SideWalk", 5);
}

void SelectedLevelCustomers::SideWalk() {
    sideWalk();
    invoke("StaticSidePose", 5);
}

void SelectedLevelCustomers::StaticSidePose() {
    staticSidePose();
    // The still side picture is held for this long before the customer turns to the front again.
    invoke("StartConversation", 2);
}

// Calls FrontWalkAgain directly, so the front cycle starts together with the talk. It keeps
// running through the conversation and the second clips until sittingPose stops it, 21 + 0 + 7 =
// 28 later.
void SelectedLevelCustomers::StartConversation() {
    FrontWalkAgain();
    engine::require(Conversation, "Conversation").setActive(true);
    engine().log().write("Conversation Started");
    invoke("EndConversation", 21);
}

// Books no next step, unlike FrontWalk: StartConversation, its caller here, carries the chain on.
// An invoke of SideWalk added here would start the side walk in the middle of the talk.
void SelectedLevelCustomers::FrontWalkAgain() { frontWalkAgain(); }

void SelectedLevelCustomers::EndConversation() {
    // The conversation phase has a fixed length, whether or not the talk is over.
    engine::require(Conversation, "Conversation").setActive(false);
    engine().log().write("Conversation Ended");
    invoke("Play2ndClipOfAnimationsOfBgAndCustomer", 0);
}

void SelectedLevelCustomers::Play2ndClipOfAnimationsOfBgAndCustomer() {
    secondClips();
    // Leaves the second clips this long with the front cycle still running; the seated picture
    // replaces it afterwards.
    invoke("SittingPose", 7);
}

void SelectedLevelCustomers::SittingPose() {
    sittingPose();
    invoke("OnDimLight", 6);
}

void SelectedLevelCustomers::OnDimLight() {
    dimLight();
    // The last timed link: ActivateBodyPart books nothing further, so the walk-in ends there.
    invoke("ActivateBodyPart", 1);
}

// ---- what a step and its challenge-mode twin share

void SelectedLevelCustomers::startClips() {
    // The Animation components are reached through the two scene objects, but the clips are
    // started through the separate BgAnim and CustomerAnim handles, so all four have to be set.
    // Enabling comes before playing.
    engine::requireComponent<engine::Animation>(engine::require(MainBgObj, "MainBgObj"), "MainBgObj").setEnabled(true);
    engine::requireComponent<engine::Animation>(engine::require(MainCustomerObj, "MainCustomerObj"), "MainCustomerObj").setEnabled(true);
    engine::require(BgAnim, "BgAnim").play("Anim-0");
    engine::require(CustomerAnim, "CustomerAnim").play("CAnim-0");
}

void SelectedLevelCustomers::showConversationPicture() {
    engine::Image& picture =
        engine::requireComponent<engine::Image>(engine::require(DialogCustomerImage, "DialogCustomerImage"), "DialogCustomerImage");
    // Reads customerNumber at the moment of the call; a kind changed later does not reach this
    // picture until the method runs again.
    picture.setSprite(at(DialogCustomersImages, customerNumber, "DialogCustomersImages"));
}

// Requires the pop-up, so a caller that can do without one has to test the handle first, as
// FreeMode does.
void SelectedLevelCustomers::showPopUpPicture(const engine::SpriteRef& picture) {
    engine::GameObject& popUp = engine::require(InGameCustomerPopUp, "InGameCustomerPopUp");
    // The picture sits on the child at index 1, so the order of the pop-up's children matters.
    engine::requireComponent<engine::Image>(popUp.child(1), "InGameCustomerPopUp's second child").setSprite(picture);
}

void SelectedLevelCustomers::openDoor() {
    // The door's cycles are told apart by position alone: 0 opens, 1 closes.
    cycle(engine::require(Door, "Door"), "Door", 0).setEnabled(true);
    engine().log().write("Door Open");
}

void SelectedLevelCustomers::closeDoor() {
    // The opening cycle is left as it is: a looping one would go on writing the door's picture too.
    cycle(engine::require(Door, "Door"), "Door", 1).setEnabled(true);
    engine().log().write("Door Close");
}

// The customer object holds its walk cycles in one numbered row: the front walk of kind k is at k,
// its side walk at k + 5. The order of those components is therefore part of the data, and adding
// a sixth kind would mean changing the offset of 5 wherever it is used.
void SelectedLevelCustomers::frontWalk() {
    engine::GameObject& customer = engine::require(currentCustomer, "currentCustomer");
    engine::Image& picture = engine::requireComponent<engine::Image>(customer, "currentCustomer");
    picture.setSprite(at(customerType, customerNumber, "customerType"));
    // Comes after setSprite because the native size is taken from the sprite the image holds.
    picture.setNativeSize();
    cycle(customer, "currentCustomer", customerNumber).setEnabled(true);
    engine().log().write("Front Walk");
}

void SelectedLevelCustomers::sideWalk() {
    engine::GameObject& customer = engine::require(currentCustomer, "currentCustomer");
    // The front cycle goes off before the side one comes on, as both would otherwise go on
    // changing the same picture. For kind 3 this stops cycle 3 and starts cycle 8.
    cycle(customer, "currentCustomer", customerNumber).setEnabled(false);
    cycle(customer, "currentCustomer", customerNumber + 5).setEnabled(true);
    engine::requireComponent<engine::Image>(customer, "currentCustomer").setNativeSize();
    engine().log().write("Side Walk");
}

void SelectedLevelCustomers::staticSidePose() {
    engine::GameObject& customer = engine::require(currentCustomer, "currentCustomer");
    // The side cycle has to stop first, or its next frame would replace the still picture set
    // below. The image keeps the size it already has.
    cycle(customer, "currentCustomer", customerNumber + 5).setEnabled(false);
    engine::requireComponent<engine::Image>(customer, "currentCustomer")
        .setSprite(at(currentCustomerStaticSprite, customerNumber, "currentCustomerStaticSprite"));
    engine().log().write("Static Side Pose");
}

// Does not stop the side cycle itself; it counts on staticSidePose having done so. Run straight
// after sideWalk, it would leave cycles k and k + 5 both on.
void SelectedLevelCustomers::frontWalkAgain() {
    engine::GameObject& customer = engine::require(currentCustomer, "currentCustomer");
    engine::Image& picture = engine::requireComponent<engine::Image>(customer, "currentCustomer");
    picture.setSprite(at(customerType, customerNumber, "customerType"));
    picture.setNativeSize();
    engine().log().write(std::to_string(customerNumber));
    cycle(customer, "currentCustomer", customerNumber).setEnabled(true);
    engine().log().write("Front Walk Again");
}

// Does not enable the Animation components again, so startClips must have run before it.
void SelectedLevelCustomers::secondClips() {
    engine::require(BgAnim, "BgAnim").play("Anim-1");
    engine::require(CustomerAnim, "CustomerAnim").play("CAnim-1");
}

void SelectedLevelCustomers::sittingPose() {
    engine::GameObject& customer = engine::require(currentCustomer, "currentCustomer");
    // Stops the cycle that frontWalkAgain started, hence the index without the + 5, and does so
    // before the seated picture is set so that no later walk frame covers it.
    cycle(customer, "currentCustomer", customerNumber).setEnabled(false);
    engine::Image& picture = engine::requireComponent<engine::Image>(customer, "currentCustomer");
    picture.setSprite(at(SittingCustomerImages, customerNumber, "SittingCustomerImages"));
    picture.setNativeSize();
}

void SelectedLevelCustomers::dimLight() { engine::require(DimLight, "DimLight").setActive(true); }

// Ends the walk-in by drawing a body part to suit the customer kind and opening the tattoo choice.
// BodyParts is ordered in two groups: kinds 0, 2 and 4 draw from the one starting at index 0,
// kinds 1 and 3 from the one starting at 6. Moving an entry across that border gives it to the
// other kinds. A kind outside 0 to 4 switches on no part and leaves currentBodyPart as it was.
void SelectedLevelCustomers::ActivateBodyPart() {
    engine::require(BodySelectionPanel, "BodySelectionPanel").setActive(true);
    const int32_t k = customerNumber;
    if (k == 0 || k == 2 || k == 4) {
        currentBodyPart = engine().random().range(0, 5);
        engine::require(at(BodyParts, currentBodyPart, "BodyParts"), "BodyParts entry").setActive(true);
        engine::require(TattoSelectionPanel, "TattoSelectionPanel").setActive(true);
        engine::require(Attendant, "Attendant").setActive(true);
    } else if (k == 1 || k == 3) {
        currentBodyPart = engine().random().range(6, 11);
        engine::require(at(BodyParts, currentBodyPart, "BodyParts"), "BodyParts entry").setActive(true);
    }
    // Runs whatever the kind, so this is where kinds 1 and 3 get their panel and attendant.
    BringAttendantAndOnTattooSelectionPanel();
    // Opens on the first category, so that one panel is showing and the scroll area has content
    // from the start. It goes through the same method as any other choice and so plays TapSound
    // too.
    TattoCatagorySelectikon(0);
}

void SelectedLevelCustomers::BringAttendantAndOnTattooSelectionPanel() {
    engine::require(TattoSelectionPanel, "TattoSelectionPanel").setActive(true);
    engine::require(Attendant, "Attendant").setActive(true);
}

// Shows one category and hides the rest by visiting every panel, so it needs no memory of the
// previous choice. With four panels and category 2, panel 2 is active with a pressed button, while
// 0, 1 and 3 are hidden with unpressed ones. Choosing the same category again gives the same
// result.
void SelectedLevelCustomers::TattoCatagorySelectikon(int tattoCatagory) {
    const int32_t c = tattoCatagory;
    engine::require(TapSound, "TapSound").play();
    currentTattoCatagory = c;
    engine().log().write(std::to_string(c));
    engine::ScrollRect& scroll =
        engine::requireComponent<engine::ScrollRect>(engine::require(TattoPanelScrolRect, "TattoPanelScrolRect"), "TattoPanelScrolRect");
    // The scroll area must follow the choice, or it would go on scrolling a panel that the loop
    // below hides.
    scroll.content = at(TattoPanels, c, "TattoPanels");
    // TattoPanels sets the count for the buttons and their pictures as well, so those lists need
    // an entry for each panel, in the same order.
    for (int32_t j = 0; j < int32_t(TattoPanels.size()); ++j) {
        const bool chosen = j == c;
        engine::require(at(TattoPanels, j, "TattoPanels"), "TattoPanels entry").setActive(chosen);
        engine::Image& look = engine::requireComponent<engine::Image>(
            engine::require(at(TattoCatagoriesButtons, j, "TattoCatagoriesButtons"), "TattoCatagoriesButtons entry"),
            "TattoCatagoriesButtons entry");
        // Only the chosen side of the condition is looked up, so the pressed list is read at index
        // c alone and the unpressed list at all the others.
        look.setSprite(chosen ? at(PressedTattoCatagoriesSprites, j, "PressedTattoCatagoriesSprites")
                              : at(UnPressedTattoCatagoriesSprites, j, "UnPressedTattoCatagoriesSprites"));
    }
}
