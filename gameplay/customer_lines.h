#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/dialogue_manager.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/ui/graphic.h"

// One speaker's lines for one customer kind, in the order they say them.
struct SpeakerLines {
    std::string speaker;  // a speaker's member_Name in the conversation
    std::vector<Vantorel::DialogueScript::Dialogues> lines;

    static void describe(engine::RecordDescribe<SpeakerLines>& d) {
        d.field("speaker", &SpeakerLines::speaker).field("lines", &SpeakerLines::lines);
    }
};

// What is said with one customer kind in the studio.
struct KindLines {
    std::string customer;  // who this kind is, for whoever edits the lines
    std::vector<SpeakerLines> speakers;

    static void describe(engine::RecordDescribe<KindLines>& d) {
        d.field("customer", &KindLines::customer).field("speakers", &KindLines::speakers);
    }
};

// Who came in decides what is said: every customer kind has its own lines,
// for the customer and for the staff who answer them. On the object the
// director shows for the conversation, it hands the conversation display the
// lines of the kind in the studio (the director's customerNumber) as it
// opens; a parent's hooks run before its children's, so the display's own
// opening then shows them by its usual rules. Only the texts and who talks
// next change: the display's line counters go on as they were.
class CustomerLines : public engine::Component {
public:
    engine::Handle<Vantorel::DialogueScript::DialogueManager> talk;
    std::vector<KindLines> kinds;  // entry k: with customer kind k in the studio

    // Gives the display kind `kind`'s lines; false, and the display keeps
    // its own, for a kind without an entry.
    bool useKind(int32_t kind);

    static void describe(engine::Describe<CustomerLines>& d) {
        d.field("talk", &CustomerLines::talk).field("kinds", &CustomerLines::kinds);
    }

protected:
    void onEnable() override;
};

// What the customer says on their pop-up once the blood is wiped away, by
// customer kind: on the pop-up, it writes the line of the kind in the studio
// each time the pop-up shows. A kind without a line keeps the text as it is.
class CustomerPopUpLine : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    std::vector<std::string> lines;  // entry k: customer kind k

    static void describe(engine::Describe<CustomerPopUpLine>& d) {
        d.field("text", &CustomerPopUpLine::text).field("lines", &CustomerPopUpLine::lines);
    }

protected:
    void onEnable() override;
};
