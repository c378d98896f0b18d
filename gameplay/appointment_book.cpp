/*
 * Fills the challenge-mode register from the director's data and keeps its pane in step with the
 * current booking. At start the cards get their pictures and texts from the appointment rows, then
 * Choose frames the one the director holds. Each frame onUpdate compares the director's
 * customerNumber with the number last shown and redraws the pane only when they differ. Choose
 * writes the director's challengeModeCustomerNumber, not customerNumber, so framing a card does
 * not by itself change the pane. Called must run while customerNumber is still an appointment,
 * since calledTitle looks up a row with the number kept there.
 */
#include "gameplay/appointment_book.h"

#include "platform/core/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

// The strings are the names scene files and bound controls use, so renaming one breaks the scenes
// that mention it.
void AppointmentBook::describe(engine::Describe<AppointmentBook>& d) {
    using B = AppointmentBook;
    d.field("Director", &B::Director)
        .field("Cards", &B::Cards)
        .field("CustomerNames", &B::CustomerNames)
        .field("BodyPartNames", &B::BodyPartNames)
        .field("CategoryNames", &B::CategoryNames)
        .field("Portrait", &B::Portrait)
        .field("Details", &B::Details)
        .field("BringIn", &B::BringIn)
        .operation("Choose", &B::Choose)
        .operation("Called", &B::Called);
}

namespace {

// Raises only a first letter in a to z: "back" becomes "Back", while an empty string or a fallback
// such as "#3" comes back unchanged.
std::string capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 'a' + 'A');
    return word;
}

}  // namespace

// A director set in the scene wins over the shared instance. The result can be null, so each
// caller tests it.
SelectedLevelCustomers* AppointmentBook::director() const {
    if (Director) return Director.get();
    return SelectedLevelCustomers::Instance.get();
}

// A number without a name still gives readable text: with four names, 4 gives "#4" and -1 gives
// "#-1". The sign is tested before the cast, which would turn a negative into a huge index.
std::string AppointmentBook::nameOf(const std::vector<std::string>& names, int32_t i) const {
    return i >= 0 && size_t(i) < names.size() ? names[size_t(i)] : "#" + std::to_string(i);
}

std::string AppointmentBook::describeAppointment(int32_t a) const {
    const SelectedLevelCustomers::Appointment* row = SelectedLevelCustomers::appointment(a);
    if (!row) return "";
    return nameOf(CustomerNames, a) + "\n" + nameOf(CategoryNames, row->category) + " on the " + nameOf(BodyPartNames, row->bodyPart);
}

void AppointmentBook::Called() {
    if (SelectedLevelCustomers* d = director()) called_ = d->customerNumber;
}

std::string AppointmentBook::calledTitle() const {
    const SelectedLevelCustomers::Appointment* row = SelectedLevelCustomers::appointment(called_);
    if (!row) return "";
    return nameOf(CustomerNames, called_) + "'s " + nameOf(BodyPartNames, row->bodyPart);
}

void AppointmentBook::onStart() {
    SelectedLevelCustomers* d = director();
    if (!d) throw std::runtime_error("AppointmentBook: no director in the scene");
    // The cards show the book itself, so the scene cannot disagree with it.
    for (int32_t a = 0; a < int32_t(Cards.size()); ++a) {
        engine::GameObject* card = Cards[size_t(a)].get();
        const SelectedLevelCustomers::Appointment* row = SelectedLevelCustomers::appointment(a);
        // An empty card slot or a number without a row is passed over, and the cards after it are
        // still filled.
        if (!card || !row) continue;
        if (auto* o = card->findChild("Picture"); o && o->getComponent<engine::Image>() && size_t(a) < d->Dps.size())
            o->getComponent<engine::Image>()->setSprite(d->Dps[size_t(a)]);
        if (auto* o = card->findChild("Name"); o && o->getComponent<engine::Text>())
            o->getComponent<engine::Text>()->setText(nameOf(CustomerNames, a));
        if (auto* o = card->findChild("Job"); o && o->getComponent<engine::Text>())
            o->getComponent<engine::Text>()->setText(capitalised(nameOf(BodyPartNames, row->bodyPart)));
        // A negative category turns into a huge value in the cast, so this one comparison rejects
        // both ends of the range.
        if (auto* o = card->findChild("Style");
            o && o->getComponent<engine::Image>() && size_t(row->category) < d->PressedTattoCatagoriesSprites.size())
            o->getComponent<engine::Image>()->setSprite(d->PressedTattoCatagoriesSprites[size_t(row->category)]);
    }
    // The register opens on the appointment the director holds.
    Choose(d->customerNumber);
}

void AppointmentBook::Choose(int appointment) {
    SelectedLevelCustomers* d = director();
    if (!d) return;
    const int32_t count = int32_t(d->challengeModeCustomers.size());
    // The range is the number of frames, not of cards. An appointment outside it leaves both the
    // choice and the frames as they were.
    if (appointment < 0 || appointment >= count) return;
    d->challengeModeCustomerNumber = appointment;
    for (int32_t i = 0; i < count; ++i)
        if (engine::GameObject* frame = d->challengeModeCustomers[size_t(i)].get()) frame->setActive(i == appointment);
}

void AppointmentBook::onUpdate() {
    SelectedLevelCustomers* d = director();
    if (!d) return;
    // "Next in line" changes the booking a second after its press: calling the
    // customer in before that would walk them in with an appointment number
    // where the walk-in wants a customer kind.
    if (BringIn)
        if (auto* b = BringIn->getComponent<engine::Button>())
            b->interactable = !d->isInvoking() && SelectedLevelCustomers::appointment(d->customerNumber);
    const int32_t a = d->customerNumber;
    // shown_ starts at -1, so a director that begins at -1 leaves the pane as the scene set it.
    if (a == shown_) return;
    shown_ = a;
    if (Details)
        if (auto* t = Details->getComponent<engine::Text>()) t->setText(describeAppointment(a));
    if (Portrait)
        if (auto* image = Portrait->getComponent<engine::Image>()) {
            // The enabled flag doubles as the bounds check for the sprite lookup below: a number
            // without a portrait hides the image instead of showing the last customer's.
            image->setEnabled(a >= 0 && size_t(a) < d->Dps.size());
            if (image->enabled()) image->setSprite(d->Dps[size_t(a)]);
        }
}
