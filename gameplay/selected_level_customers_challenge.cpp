// Challenge mode of the director: the appointment register's controls, the
// chosen customer's job, and the faster walk-in without a conversation.
#include <cstdint>
#include <string>

#include "gameplay/selected_level_customers.h"
#include "gameplay/selected_level_customers_detail.h"
#include "platform/core/engine.h"
#include "platform/core/require.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

using director_detail::at;

namespace {

// Appointment number -> body part, category, customer kind. Game data: the
// regulars and what they booked.
constexpr SelectedLevelCustomers::Appointment kBook[SelectedLevelCustomers::kAppointmentCount] = {
    {10, 0, 1}, {3, 0, 2}, {3, 0, 4}, {3, 0, 2}, {10, 1, 1}, {4, 2, 4}, {0, 3, 0}, {6, 4, 3}, {6, 4, 3}, {9, 5, 3},
};

}  // namespace

// An index outside the book gives null instead of an entry, so a caller has to test the result.
// The pointer leads into the constant table, so it stays valid and nobody frees it.
const SelectedLevelCustomers::Appointment* SelectedLevelCustomers::appointment(int32_t a) {
    return a >= 0 && a < kAppointmentCount ? &kBook[a] : nullptr;
}

void SelectedLevelCustomers::RegisterAppointment(int customerNo) { customerNumber = customerNo; }

void SelectedLevelCustomers::RegisterAppointmentNextButton() { engine::require(Register, "Register").setActive(false); }

void SelectedLevelCustomers::NextCustomerChallengeModeDelay() { invoke("NextCustomerChallengeMode", 1); }

// Steps to the next appointment and shows its entry alone in the scene's list. It leaves the
// appointment number in customerNumber, which CustomerOfChallengeMode then reads.
void SelectedLevelCustomers::NextCustomerChallengeMode() {
    // Counted wide, so a number the scene set at the very top still wraps instead of overflowing.
    int64_t n = int64_t(challengeModeCustomerNumber) + 1;
    engine().log().write("challengeModeCustomerNumber  " + std::to_string(n));
    const int64_t length = int64_t(challengeModeCustomers.size());
    // With three entries, 2 steps to 3 and wraps to 0. An empty list also ends at 0, and the loop
    // below then has nothing to switch.
    if (n >= length) n = 0;
    challengeModeCustomerNumber = int32_t(n);
    for (int64_t i = 0; i < length; ++i)
        engine::require(challengeModeCustomers[size_t(i)], "challengeModeCustomers entry").setActive(i == n);
    customerNumber = challengeModeCustomerNumber;
    engine().log().write("Customer Number " + std::to_string(customerNumber));
}

// customerNumber comes in as an appointment number and leaves as a customer kind, so this runs
// once per chosen appointment. Appointment 5, for instance, is {4, 2, 4}: body part 4 is shown,
// category 2 opens and customerNumber becomes 4. Running it again without choosing anew would look
// up row 4 instead.
void SelectedLevelCustomers::CustomerOfChallengeMode() {
    const int32_t a = customerNumber;
    TattoCatagorySelectikon(0);
    // The checked lookup throws when no picture exists for this number, before the body part or
    // customerNumber has been changed.
    showPopUpPicture(at(Dps, a, "Dps"));
    // Outside the book category 0 stays the usable one, and currentBodyPart and customerNumber
    // keep their values.
    int32_t usable = 0;
    if (const Appointment* row = appointment(a)) {
        engine::require(at(BodyParts, row->bodyPart, "BodyParts"), "BodyParts entry").setActive(true);
        TattoCatagorySelectikon(row->category);
        currentBodyPart = row->bodyPart;
        customerNumber = row->kind;
        usable = row->category;
    }
    // From here on customerNumber is the customer kind the walk-in uses.
    const int32_t count = int32_t(TattoCatagoriesButtons.size());
    engine().log().write(std::to_string(count));
    for (int32_t i = 0; i < count; ++i) {
        engine().log().write("Here");
        engine::GameObject& holder = engine::require(TattoCatagoriesButtons[size_t(i)], "TattoCatagoriesButtons entry");
        engine::Button& button = engine::requireComponent<engine::Button>(holder, "TattoCatagoriesButtons entry");
        // At most one category can be pressed, the booked one: appointment 6 has category 3, so
        // button 3 alone is left on.
        button.interactable = i == usable;
        if (i != usable) engine().log().write("there");
    }
    DialogCustomerChallenge();
}

void SelectedLevelCustomers::DialogCustomerChallenge() { showConversationPicture(); }

// Starts two independent chains beside the clips. The door closes 8 after it opens, while the walk
// turns sideways at 5 and stands at 10, so the door shuts during the side walk. Steps are
// scheduled by name, so renaming a method means changing its string too.
void SelectedLevelCustomers::BringCustomerChallengeMode() {
    invoke("PlayAnimations", 0);
    invoke("OpenDoorChallenge", 0);
    invoke("FrontWalkChallenge", 0);
}

void SelectedLevelCustomers::PlayAnimations() { startClips(); }

// The challenge-mode chain: the free-mode steps on a shorter clock, and no conversation.

void SelectedLevelCustomers::OpenDoorChallenge() {
    openDoor();
    invoke("CloseDoorChallenge", 8);
}

void SelectedLevelCustomers::CloseDoorChallenge() { closeDoor(); }

void SelectedLevelCustomers::FrontWalkChallenge() {
    frontWalk();
    invoke("SideWalkChallenge", 5);
}

void SelectedLevelCustomers::SideWalkChallenge() {
    sideWalk();
    invoke("StaticSidePoseChallenge", 5);
}

void SelectedLevelCustomers::StaticSidePoseChallenge() {
    staticSidePose();
    invoke("StartConversationChallenge", 0);
}

// The second front walk is called directly, so it has started before the end of the conversation
// is scheduled.
void SelectedLevelCustomers::StartConversationChallenge() {
    FrontWalkAgainChallenge();
    engine().log().write("Conversation Started");
    invoke("EndConversationChallenge", 0);
}

void SelectedLevelCustomers::FrontWalkAgainChallenge() { frontWalkAgain(); }

void SelectedLevelCustomers::EndConversationChallenge() {
    engine().log().write("Conversation Ended");
    invoke("Play2ndClipOfAnimationsOfBgAndCustomerChallenge", 0);
}

// Counted from the start of the walk, this comes at about 10, the sitting pose at 17, the dimmed
// light at 23 and the tattoo work at 24.
void SelectedLevelCustomers::Play2ndClipOfAnimationsOfBgAndCustomerChallenge() {
    secondClips();
    invoke("SittingPoseChallenge", 7);
}

void SelectedLevelCustomers::SittingPoseChallenge() {
    sittingPose();
    invoke("OnDimLightChallenge", 6);
}

// Last step of the walk-in: from here OnTattooWork takes over.
void SelectedLevelCustomers::OnDimLightChallenge() {
    dimLight();
    invoke("OnTattooWork", 1);
}
