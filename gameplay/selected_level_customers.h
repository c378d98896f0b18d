#pragma once

#include <vector>

#include "gameplay/tattoo_grade.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/paint/page_asset.h"
#include "platform/scene/assets.h"

// The director of the gameplay scene: walks a customer in through the studio
// door, then runs the tattoo work on the body part they present. Its steps
// call each other through the named-step scheduler.
//
// The walk-in (free mode) is in selected_level_customers.cpp, challenge mode
// in selected_level_customers_challenge.cpp, the tattoo work in
// selected_level_customers_workflow.cpp.
class SelectedLevelCustomers : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    // Challenge mode's appointment book: who comes for which body part and
    // which category, and the customer kind (pictures, walk cycles) they are.
    struct Appointment {
        int32_t bodyPart;
        int32_t category;
        int32_t kind;
    };
    static constexpr int32_t kAppointmentCount = 10;
    // The row of appointment `a`, or null for a number the book does not have.
    static const Appointment* appointment(int32_t a);

    static engine::Handle<SelectedLevelCustomers> Instance;

    std::vector<engine::SpriteRef> customerType;
    std::vector<engine::SpriteRef> Dps;
    std::vector<engine::SpriteRef> DialogCustomersImages;
    std::vector<engine::SpriteRef> SittingCustomerImages;
    std::vector<engine::SpriteRef> currentCustomerStaticSprite;
    std::vector<engine::SpriteRef> PressedTattoCatagoriesSprites;
    std::vector<engine::SpriteRef> UnPressedTattoCatagoriesSprites;
    std::vector<engine::SpriteRef> tattoesSprites;
    std::vector<GO> BodyParts;
    std::vector<GO> BodyPartsCameraSprites;
    std::vector<GO> challengeModeCustomers;
    std::vector<GO> TattoCatagoriesButtons;
    std::vector<engine::PageAssetRef> tattoPages;
    std::vector<GO> TattoPanels;
    GO Register;
    GO Conversation;
    GO Door;
    GO BodySelectionPanel;
    GO BodyPartsSprites;
    GO TattoPanelScrolRect;
    GO TattoSelectButton;
    GO TattoSelectionPanel;
    GO TattoHandWithSanitizer;
    GO TattoHandWithMachine;
    GO currentCustomer;
    GO TattooSizeSlider;
    GO BodySizeSlider;
    GO AttenndantTatto;
    GO InGameCustomerPopUp;
    GO TattooCamera;
    GO BodyCamera;
    GO TattoProgressBar;
    GO TattoPiercingProgressBar;
    GO TattoStirilizingProgressBar;
    GO PainMeter;
    GO DialogCustomerImage;
    GO DimLight;
    GO Attendant;
    GO MainCustomerObj;
    GO MainBgObj;
    int32_t currentTattoCatagory = 0;
    int32_t currentBodyPart = 0;
    int32_t currentTatto = 0;
    int32_t customerNumber = 0;
    int32_t challengeModeCustomerNumber = 1;
    engine::Handle<engine::Animation> BgAnim;
    engine::Handle<engine::Animation> CustomerAnim;
    engine::Handle<engine::AudioSource> TapSound;
    engine::Handle<engine::AudioSource> MachineSound;
    engine::Handle<engine::AudioSource> HandSanitizingSound;
    engine::Handle<engine::AudioSource> TattooCompleteSound;
    // Grades the finished tattoo just before the level's success (optional:
    // without it starCount keeps its value).
    engine::Handle<TattooGrade> Grade;

    // Start-up and the free-mode walk-in.
    void FreeMode();
    void BringCustomer();
    void DialogCustomer();
    void OpenDoor();
    void CloseDoor();
    void FrontWalk();
    void SideWalk();
    void StaticSidePose();
    void StartConversation();
    void FrontWalkAgain();
    void EndConversation();
    void Play2ndClipOfAnimationsOfBgAndCustomer();
    void SittingPose();
    void OnDimLight();
    void ActivateBodyPart();
    void BringAttendantAndOnTattooSelectionPanel();
    void TattoCatagorySelectikon(int tattoCatagory);

    // Challenge mode: the register's controls and the faster walk-in.
    void RegisterAppointment(int customerNo);
    void RegisterAppointmentNextButton();
    void NextCustomerChallengeModeDelay();
    void NextCustomerChallengeMode();
    void CustomerOfChallengeMode();
    void DialogCustomerChallenge();
    void BringCustomerChallengeMode();
    void PlayAnimations();
    void OpenDoorChallenge();
    void CloseDoorChallenge();
    void FrontWalkChallenge();
    void SideWalkChallenge();
    void StaticSidePoseChallenge();
    void StartConversationChallenge();
    void FrontWalkAgainChallenge();
    void EndConversationChallenge();
    void Play2ndClipOfAnimationsOfBgAndCustomerChallenge();
    void SittingPoseChallenge();
    void OnDimLightChallenge();

    // The tattoo work.
    void OnTattooWork();
    void OnClickDragTattoOn(int tattoID);
    void AttandantIn();
    void AttandantOut();
    void OnClickStickerPeelOff();
    void PeeledOffStickerOff();
    void OnSelectTattoButtonPressed();
    void TattooMachine();
    void TattooPiercing();
    void HandSnitizer();
    void TattooMachineSound();
    void HandStirlizerSound();
    void TattooCompletionSound();
    void HandSnitizerOffPaintOn();
    void HandSnitizerOffPaintOnDelay();
    void ChangeSliderValue();
    void TattooResize();
    void TattooZoomOutInInvokeRepeating();
    void TattooZoomOut();

    static void describe(engine::Describe<SelectedLevelCustomers>& d);

protected:
    void onStart() override;

private:
    // What a walk-in step and its challenge-mode twin both do; the public
    // steps add their own next step.
    void startClips();
    void openDoor();
    void closeDoor();
    void frontWalk();
    void sideWalk();
    void staticSidePose();
    void frontWalkAgain();
    void secondClips();
    void sittingPose();
    void dimLight();
    void showConversationPicture();
    void showPopUpPicture(const engine::SpriteRef& picture);
};
