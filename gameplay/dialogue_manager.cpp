/*
 * Runs a conversation as a chain: each line shown names who talks next, and the following press of
 * Next looks that speaker up and shows their next unread line. Three pieces of state carry it
 * between presses: CP, the index of the speaker on screen, Next_Member, the name of the one to
 * come, and each speaker's own line counter. None of them is reset on enabling, which is why a
 * reopened conversation goes on where it stopped. Running out of lines and Skip both end in
 * EndConversation.
 */
#include "gameplay/dialogue_manager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace Vantorel::DialogueScript {

// These texts are compared with member_Name, so a speaker in the scene has to be spelled exactly
// like this to be found.
std::string nameOf(ConversationMembersEnum member) {
    switch (member) {
        case ConversationMembersEnum::Oskel: return "Oskel";
        case ConversationMembersEnum::Brannic: return "Brannic";
        case ConversationMembersEnum::Tuvio: return "Tuvio";
    }
    return std::to_string(int32_t(member));
}

void DialogueManager::describe(engine::Describe<DialogueManager>& d) {
    d.field("conversation_Members_Name", &DialogueManager::conversation_Members_Name)
        .field("conversation_Members_List", &DialogueManager::conversation_Members_List)
        .field("ConversationUI", &DialogueManager::ConversationUI)
        .field("Next_Button", &DialogueManager::Next_Button)
        .field("Skip_Button", &DialogueManager::Skip_Button)
        .event("OnCompleteEvent", &DialogueManager::OnCompleteEvent)
        .operation("DisplayConversation", &DialogueManager::DisplayConversation);
}

namespace {

// A speaker's references are scene data; a missing one stops the line with a logged error.
engine::GameObject& pictureOf(const ConversationMember& m) {
    if (!m.member_Image) throw std::runtime_error("speaker \"" + m.member_Name + "\" has no member_Image");
    return m.member_Image->gameObject();
}

engine::GameObject& bubbleOf(const ConversationMember& m) {
    if (!m.member_Text_Image) throw std::runtime_error("speaker \"" + m.member_Name + "\" has no member_Text_Image");
    return *m.member_Text_Image;
}

}  // namespace

// Checked against the list's present size, so an index left over from a longer list gives null
// instead of a bad reference.
const ConversationMember* DialogueManager::currentSpeaker() const {
    return CP && *CP < conversation_Members_List.size() ? &conversation_Members_List[*CP] : nullptr;
}

// Listeners go on before the first line is shown, because DisplayConversation may end the
// conversation at once and disable this object.
void DialogueManager::onEnable() {
    if (!ConversationUI) throw std::runtime_error("ConversationUI is not set");
    ConversationUI->setActive(true);
    DisableOtherPlayers();
    // Kept with the buttons they were added to, so they come off the same ones.
    if (Next_Button) {
        listenedNext_ = Next_Button;
        nextListener_ = Next_Button->onClick.addListener([this] { DisplayConversation(); });
    }
    if (Skip_Button) {
        listenedSkip_ = Skip_Button;
        skipListener_ = Skip_Button->onClick.addListener([this] { EndConversation(); });
    }
    DisplayConversation();
}

// Works on the remembered handles, not on Next_Button and Skip_Button, which may have been pointed
// at other buttons since. A button that no longer exists is skipped.
void DialogueManager::onDisable() {
    if (engine::Button* b = listenedNext_.get()) b->onClick.removeListener(nextListener_);
    if (engine::Button* b = listenedSkip_.get()) b->onClick.removeListener(skipListener_);
    listenedNext_ = nullptr;
    listenedSkip_ = nullptr;
}

void DialogueManager::SetConversationPlayersImages() {
    for (const ConversationMember& m : conversation_Members_List)
        if (m.member_Image) m.member_Image->setSprite(m.member_Image_Sprite);
}

// Starts at 1 because the first entry is the opener, whose picture and bubble are left as they
// are.
void DialogueManager::DisableOtherPlayers() {
    for (size_t i = 1; i < conversation_Members_List.size(); ++i) {
        const ConversationMember& m = conversation_Members_List[i];
        pictureOf(m).setActive(false);
        bubbleOf(m).setActive(false);
    }
}

// Returns a reference into the list itself, which DisplayConversation relies on to work out the
// index. Before the first line Next_Member is empty, and the fallback is what picks the opener.
ConversationMember& DialogueManager::GetConversationPlayer(const std::string& Next_Player) {
    for (ConversationMember& m : conversation_Members_List)
        if (m.member_Name == Next_Player) return m;
    // An unknown name (or one in other letter case) falls back to the opener.
    if (conversation_Members_List.empty()) throw std::runtime_error("the conversation has no speakers");
    return conversation_Members_List.front();
}

// Acts on the speaker CP points at, not on the argument, so CP has to be set before a speaker is
// shown and still hold the old one when they are hidden.
void DialogueManager::Active(const ConversationMember*, bool value) {
    const ConversationMember* cp = currentSpeaker();
    if (!cp) return;
    // The one who talked last and talks next stays on screen.
    if (!value && pictureOf(*cp).activeSelf() && cp->member_Name == Next_Member) return;
    pictureOf(*cp).setActive(value);
    bubbleOf(*cp).setActive(value);
}

// The order matters: the old speaker is hidden while CP still names them, then CP moves, then the
// new one is shown. If Oskel's line names Brannic, the next call hides Oskel, finds Brannic and
// shows his next line.
void DialogueManager::DisplayConversation() {
    Active(currentSpeaker(), false);
    ConversationMember& speaker = GetConversationPlayer(Next_Member);
    // The distance from the start of the list is the speaker's index.
    CP = size_t(&speaker - conversation_Members_List.data());
    if (speaker.currentDialogueNumber < 0) throw std::out_of_range("speaker \"" + speaker.member_Name + "\" has a negative line number");
    // The counter equals the number of lines once all are read: with 3 lines, 0 to 2 are shown and
    // 3 ends the conversation.
    if (size_t(speaker.currentDialogueNumber) >= speaker.member_Dialogues.size()) {
        EndConversation();
        return;
    }
    Active(&speaker, true);
    const Dialogues& line = speaker.member_Dialogues.at(size_t(speaker.currentDialogueNumber));
    if (!speaker.member_Text_Box) throw std::runtime_error("speaker \"" + speaker.member_Name + "\" has no member_Text_Box");
    speaker.member_Text_Box->setText(line.member_Dialogue_Text);
    Next_Member = nameOf(line.conversationMembersEnum);
    // Counted only after the text is set, so a line stopped by a missing text box stays unread.
    ++speaker.currentDialogueNumber;
}

// The panel is hidden and the listeners of OnCompleteEvent run before this object is switched off.
void DialogueManager::EndConversation() {
    if (ConversationUI) ConversationUI->setActive(false);
    OnCompleteEvent.invoke();
    gameObject().setActive(false);
}

}  // namespace Vantorel::DialogueScript

void engine::FieldCodec<Vantorel::DialogueScript::ConversationMembersEnum>::read(const nlohmann::json& j,
                                                                                 Vantorel::DialogueScript::ConversationMembersEnum& out,
                                                                                 LoadContext& ctx, const std::string& where) {
    using Vantorel::DialogueScript::ConversationMembersEnum;
    // A whole number is taken as the enum's value, so 1 and "Brannic" read the same; a number
    // written as 1.0 is not an integer in JSON and ends at the last message.
    if (j.is_number_integer()) {
        out = ConversationMembersEnum(j.get<int32_t>());
        return;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The names are compared through nameOf, letter case included, so the spelling accepted
        // here is the one used to find speakers.
        for (auto m : {ConversationMembersEnum::Oskel, ConversationMembersEnum::Brannic, ConversationMembersEnum::Tuvio})
            if (Vantorel::DialogueScript::nameOf(m) == s) {
                out = m;
                return;
            }
        ctx.fail(where, "no speaker \"" + s + "\" (Oskel, Brannic or Tuvio)");
    }
    ctx.fail(where, "expected a speaker: Oskel, Brannic, Tuvio or 0, 1, 2");
}
