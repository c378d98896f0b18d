#pragma once

#include <vector>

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
// The walk-in (free mode) is in selected_level_customers.cpp, the tattoo work
// in selected_level_customers_workflow.cpp.
class SelectedLevelCustomers : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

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
};
