#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_event.h"
#include "platform/ui/graphic.h"

// One link of a rich text: its name and where its shown text is in the
// visible text (byte offsets, end exclusive).
struct TextLink {
    std::string name;
    size_t begin = 0, end = 0;
};

// The visible text of a rich text (what is drawn) and its links, from
// <link="name">shown text</link> (quotes optional). A tag that is not
// closed, or a link inside a link, is shown as plain text.
std::string parseTextLinks(const std::string& rich, std::vector<TextLink>& links);

// The text control that makes the links of the Text on its object tappable:
// a tap on a link's words raises the link-click event with the link's name.
// Where the words are is estimated from the font size (an average advance
// per letter and the line height of the DejaVu fonts), with the text's own
// wrapping and alignment; a tap between links raises nothing.
class LinkText : public engine::Component, public engine::PointerEventFilter {
public:
    using LinkListener = std::function<void(const std::string& name)>;
    using ListenerId = uint64_t;

    static constexpr float kAdvance = 0.6f;      // of the font size, per letter
    static constexpr float kLineHeight = 1.17f;  // of the font size

    ListenerId addLinkListener(LinkListener fn);
    void removeLinkListener(ListenerId id);
    size_t linkListenerCount() const { return listeners_.size(); }

    // The name of the link under a screen point, if any.
    std::optional<std::string> linkAt(engine::Vec2 screen) const;
    // Raises the link-click event (what a tap on the link does).
    void clickLink(const std::string& name);

    bool wantsPointerEvents() const override { return true; }
    bool handlesPointerEvent(engine::PointerEventKind kind) const override { return kind == engine::PointerEventKind::Click; }
    void onPointerClick(engine::PointerEvent& e) override;

    static void describe(engine::Describe<LinkText>&) {}

protected:
    // A text with links must catch the pointer, which labels do not by default.
    void onCreate() override;

private:
    std::vector<std::pair<ListenerId, LinkListener>> listeners_;
    ListenerId nextId_ = 1;
};

struct HyperLinkDetails {
    std::string hyperlinkName;
    std::string hyperlinkURL;

    static void describe(engine::RecordDescribe<HyperLinkDetails>& d) {
        d.field("hyperlinkName", &HyperLinkDetails::hyperlinkName).field("hyperlinkURL", &HyperLinkDetails::hyperlinkURL);
    }
};

// Opens the web address behind a link of the rich text on its object. Only
// http and https addresses open, through the engine's link opener.
class HrefManager : public engine::Component {
public:
    std::vector<HyperLinkDetails> hyperLinkDetails;

    void OnHrefClick(const std::string& name);

    static void describe(engine::Describe<HrefManager>& d) {
        d.field("hyperLinkDetails", &HrefManager::hyperLinkDetails).operation("OnHrefClick", &HrefManager::OnHrefClick);
    }

protected:
    void onStart() override { listen(); }
    // A panel hidden and shown again keeps its links working.
    void onEnable() override {
        if (started()) listen();
    }
    void onDisable() override;

private:
    void listen();
    engine::Handle<LinkText> links_;
    LinkText::ListenerId listener_ = 0;
};
