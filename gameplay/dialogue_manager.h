#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/event.h"
#include "platform/scene/assets.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

namespace Vantorel::DialogueScript {

// The speakers. Lines name the next speaker by one of these; the name is
// matched as text against each speaker's member_Name.
enum class ConversationMembersEnum : int32_t { Oskel = 0, Brannic = 1, Tuvio = 2 };

// "Oskel", "Brannic", "Tuvio"; a value without a name comes out as its number.
std::string nameOf(ConversationMembersEnum member);

}  // namespace Vantorel::DialogueScript

// Lines name their speaker either by number or by name ("Brannic") in scene files.
template <>
struct engine::FieldCodec<Vantorel::DialogueScript::ConversationMembersEnum> {
    static void read(const nlohmann::json& j, Vantorel::DialogueScript::ConversationMembersEnum& out, LoadContext& ctx,
                     const std::string& where);
};

namespace Vantorel::DialogueScript {

// One line of a speaker, and who talks after it.
struct Dialogues {
    ConversationMembersEnum conversationMembersEnum = ConversationMembersEnum::Oskel;
    std::string member_Dialogue_Text;

    static void describe(engine::RecordDescribe<Dialogues>& d) {
        d.field("conversationMembersEnum", &Dialogues::conversationMembersEnum)
            .field("member_Dialogue_Text", &Dialogues::member_Dialogue_Text);
    }
};

// One speaker: a picture and a speech bubble shown while they talk, and
// their own lines in the order they say them.
struct ConversationMember {
    std::string member_Name;
    engine::Handle<engine::Image> member_Image;
    engine::Handle<engine::GameObject> member_Text_Image;
    engine::Handle<engine::Text> member_Text_Box;
    engine::SpriteRef member_Image_Sprite;
    int32_t currentDialogueNumber = 0;  // the next unread line; only grows
    std::vector<Dialogues> member_Dialogues;

    static void describe(engine::RecordDescribe<ConversationMember>& d) {
        d.field("member_Name", &ConversationMember::member_Name)
            .field("member_Image", &ConversationMember::member_Image)
            .field("member_Text_Image", &ConversationMember::member_Text_Image)
            .field("member_Text_Box", &ConversationMember::member_Text_Box)
            .field("member_Image_Sprite", &ConversationMember::member_Image_Sprite)
            .field("currentDialogueNumber", &ConversationMember::currentDialogueNumber)
            .field("member_Dialogues", &ConversationMember::member_Dialogues);
    }
};

// Shows a scripted conversation one line at a time. It opens when enabled,
// Next shows the following line, Skip ends it, and it ends by itself when the
// speaker whose turn it is has nothing left to say. Enabled again later, it
// carries on with the next unread line.
class DialogueManager : public engine::Component {
public:
    std::vector<std::string> conversation_Members_Name;
    std::vector<ConversationMember> conversation_Members_List;  // the first speaker opens
    engine::Handle<engine::GameObject> ConversationUI;
    engine::Handle<engine::Button> Next_Button;
    engine::Handle<engine::Button> Skip_Button;
    engine::EventList OnCompleteEvent;

    void DisplayConversation();

    // The speaker of the line shown last, or null before the first line.
    const ConversationMember* currentSpeaker() const;
    const std::string& nextMember() const { return Next_Member; }

    static void describe(engine::Describe<DialogueManager>& d);

protected:
    void onEnable() override;
    void onStart() override { SetConversationPlayersImages(); }
    void onDisable() override;

private:
    void EndConversation();
    ConversationMember& GetConversationPlayer(const std::string& Next_Player);
    void Active(const ConversationMember* conversation_player, bool value);
    void DisableOtherPlayers();
    void SetConversationPlayersImages();

    std::optional<size_t> CP;  // index into conversation_Members_List
    std::string Next_Member;
    engine::EventList::ListenerId nextListener_ = 0;
    engine::EventList::ListenerId skipListener_ = 0;
    engine::Handle<engine::Button> listenedNext_;
    engine::Handle<engine::Button> listenedSkip_;
};

}  // namespace Vantorel::DialogueScript
