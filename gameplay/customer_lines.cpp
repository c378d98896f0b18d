/*
 * Picks texts by the director's customerNumber when an object is enabled: whole sets of lines for
 * the conversation display, or a single line for the pop-up. Both treat a kind outside their list
 * as a reason to leave the present text alone.
 */
#include "gameplay/customer_lines.h"

#include <stdexcept>

#include "gameplay/selected_level_customers.h"
#include "platform/core/require.h"

// Replaces the lines of the speakers listed for this kind; a speaker the entry does not mention
// keeps the lines they had.
bool CustomerLines::useKind(int32_t kind) {
    if (kind < 0 || size_t(kind) >= kinds.size()) return false;
    Vantorel::DialogueScript::DialogueManager& display = engine::require(talk, "talk");
    auto memberNamed = [&](const std::string& name) -> Vantorel::DialogueScript::ConversationMember* {
        for (auto& member : display.conversation_Members_List)
            if (member.member_Name == name) return &member;
        return nullptr;
    };
    // Checked whole before anything changes: a bad entry leaves the display as it was.
    for (const SpeakerLines& given : kinds[size_t(kind)].speakers)
        if (!memberNamed(given.speaker))
            throw std::runtime_error("kind " + std::to_string(kind) + " has lines for \"" + given.speaker +
                                     "\", who is not in the conversation");
    // The pass above found every one of these names, so the lookup cannot return null here.
    for (const SpeakerLines& given : kinds[size_t(kind)].speakers) memberNamed(given.speaker)->member_Dialogues = given.lines;
    return true;
}

void CustomerLines::onEnable() {
    if (const SelectedLevelCustomers* director = SelectedLevelCustomers::Instance.get()) useKind(director->customerNumber);
}

void CustomerPopUpLine::onEnable() {
    const SelectedLevelCustomers* director = SelectedLevelCustomers::Instance.get();
    // With no director the kind is -1, which the range check below turns away like any unknown
    // kind.
    const int32_t kind = director ? director->customerNumber : -1;
    if (kind < 0 || size_t(kind) >= lines.size()) return;
    engine::require(text, "text").setText(lines[size_t(kind)]);
}
