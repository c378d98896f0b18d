#pragma once

#include <string>
#include <vector>

#include "gameplay/selected_level_customers.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"

// The appointment register of challenge mode, as the player sees it: one card
// per appointment (portrait, name, body part, category icon), the chosen one
// framed, a pane that says who is booked, and the button that calls them in.
// The director does the booking itself (its register operations are bound to
// the same controls); this keeps the cards and the pane in step with it.
//
// A card's children, by name: "Picture" (Image), "Name" and "Job" (Text),
// "Style" (Image, the category icon). The frames that mark the chosen card
// are the director's `challengeModeCustomers`, one per card, so its "next in
// line" control moves the frame too.
class AppointmentBook : public engine::Component {
public:
    engine::Handle<SelectedLevelCustomers> Director;        // empty: SelectedLevelCustomers::Instance
    std::vector<engine::Handle<engine::GameObject>> Cards;  // by appointment number
    std::vector<std::string> CustomerNames;                 // by appointment number
    std::vector<std::string> BodyPartNames;                 // by body part
    std::vector<std::string> CategoryNames;                 // by category
    engine::Handle<engine::GameObject> Portrait;            // Image: the booked customer
    engine::Handle<engine::GameObject> Details;             // Text: who, where, what
    engine::Handle<engine::GameObject> BringIn;             // Button that closes the register

    // A card was tapped: frame it, and let "next in line" go on from it.
    void Choose(int appointment);

    // What the pane says for an appointment ("" for a number without a row).
    std::string describeAppointment(int32_t appointment) const;

    // "Call in" was pressed: the booking it calls in (bind it before the
    // director's CustomerOfChallengeMode, which turns the booking into a kind).
    void Called();
    // What the called appointment is filed under: "Fiona's back"; "" before a call.
    std::string calledTitle() const;

    static void describe(engine::Describe<AppointmentBook>& d);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    SelectedLevelCustomers* director() const;
    std::string nameOf(const std::vector<std::string>& names, int32_t i) const;
    int32_t shown_ = -1;
    int32_t called_ = -1;
};
