/*
 * Turns taps on the words of a rich text into opened web addresses. parseTextLinks strips the link
 * tags and records each link as a byte range of the visible text. LinkText then estimates where
 * those words lie, from font size, wrapping and alignment, maps a tap back to a byte offset and
 * calls its listeners with the link's name. HrefManager is one such listener: it registers through
 * listen(), looks the name up in its list and passes the address to the link service. Nothing is
 * cached, so each tap parses and lays out the current text again.
 */
#include "components/href_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "platform/ui/layout.h"

namespace {

// UTF-8 bytes after the first of a character have the top bits 10, so counting the other bytes
// counts characters: "é" is two bytes but one letter.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t letters(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        if (!isContinuation(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// The byte offset of the n-th letter from `from`, at most `to`.
size_t letterOffset(const std::string& s, size_t from, size_t to, size_t n) {
    // In "aéb" the letters start at bytes 0, 1 and 3, so n = 2 gives 3; an n past the last letter
    // gives `to`.
    size_t i = from;
    while (i < to) {
        if (!isContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == 0) return i;
            --n;
        }
        ++i;
    }
    return to;
}

struct Line {
    size_t begin, end;  // bytes of the visible text
};

// Lines as the text is drawn: breaks at '\n', and with wrapping at blanks
// where the next word would not fit (a word too long for the width stands alone).
std::vector<Line> layLines(const std::string& text, bool wrap, float maxWidth, float advance) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        // Written as a negation so that a NaN width also counts as no limit.
        if (!wrap || !(maxWidth > 0)) {
            lines.push_back({start, stop});
        } else {
            size_t lineBegin = start, lineEnd = start, at = start;
            bool empty = true;
            while (at < stop) {
                size_t wordEnd = text.find(' ', at);
                if (wordEnd == std::string::npos || wordEnd > stop) wordEnd = stop;
                // Measured from the start of the line, blanks included. With advance 6 and
                // maxWidth 60, "hello big" takes 54 and fits, while "hello big world" would take
                // 90, so the line ends at byte 9 and the next begins at 10, dropping the blank.
                float width = float(letters(text, lineBegin, wordEnd)) * advance;
                if (!empty && width > maxWidth) {
                    lines.push_back({lineBegin, lineEnd});
                    lineBegin = at;
                }
                lineEnd = wordEnd;
                empty = false;
                at = wordEnd < stop ? wordEnd + 1 : stop;
            }
            lines.push_back({lineBegin, empty ? lineBegin : lineEnd});
        }
        // A text ending in '\n' goes round once more and gets an empty last line, and an empty
        // text gets one empty line, so the result is never empty.
        if (stop == text.size()) break;
        start = stop + 1;
    }
    return lines;
}

}  // namespace

std::string parseTextLinks(const std::string& rich, std::vector<TextLink>& links) {
    links.clear();
    std::string out;
    out.reserve(rich.size());
    bool open = false;
    TextLink pending;
    for (size_t i = 0; i < rich.size();) {
        if (rich.compare(i, 7, "</link>") == 0) {
            if (open) {
                // Offsets count bytes of `out`, not of the tagged input: "Go <link=a>here</link>"
                // gives begin 3 and end 7.
                pending.end = out.size();
                links.push_back(pending);
                open = false;
            }
            // A closing tag is dropped from the visible text even when no link is open.
            i += 7;
            continue;
        }
        // The character after "<link" is checked so that a tag such as "<linked>" stays ordinary
        // text.
        if (rich.compare(i, 5, "<link") == 0 && i + 5 < rich.size() && (rich[i + 5] == '=' || rich[i + 5] == '>' || rich[i + 5] == ' ')) {
            size_t close = rich.find('>', i);
            if (close != std::string::npos) {
                std::string name = rich.substr(i + 5, close - i - 5);
                size_t a = name.find_first_not_of(" =");
                name = a == std::string::npos ? std::string() : name.substr(a);
                while (!name.empty() && name.back() == ' ') name.pop_back();
                if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
                    name = name.substr(1, name.size() - 2);
                // A link inside a link is no link of its own; its words belong to the outer one.
                if (!open) {
                    open = true;
                    // The end is provisional until the closing tag; a link still open at the end
                    // of the text is never added to the list.
                    pending = {name, out.size(), out.size()};
                }
                i = close + 1;
                continue;
            }
        }
        out.push_back(rich[i++]);
    }
    return out;
}

// ---- LinkText ----------------------------------------------------------------

void LinkText::onCreate() {
    if (auto* t = getComponent<engine::Text>()) t->raycastTarget = true;
}

LinkText::ListenerId LinkText::addLinkListener(LinkListener fn) {
    ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void LinkText::removeLinkListener(ListenerId id) {
    // Ids start at 1 and are not reused, so an id of 0 or one already removed matches nothing.
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void LinkText::clickLink(const std::string& name) {
    // A copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& listener : listeners) engine().callSafely(*this, "link click", [&] { listener.second(name); });
}

void LinkText::onPointerClick(engine::PointerEvent& e) {
    if (auto name = linkAt(e.position)) clickLink(*name);
}

std::optional<std::string> LinkText::linkAt(engine::Vec2 screen) const {
    const engine::Text* t = getComponent<engine::Text>();
    // A font size of zero would make the letter advance and line height zero, and both are
    // divisors below.
    if (!t || t->fontSize <= 0) return std::nullopt;
    std::vector<TextLink> links;
    std::string shown = parseTextLinks(t->text, links);
    if (links.empty()) return std::nullopt;
    auto place = engine::placementOf(gameObject());
    if (!place) return std::nullopt;
    auto local = place->toLocal(screen);
    if (!local) return std::nullopt;

    const engine::Rect& r = place->rect;
    const float advance = float(t->fontSize) * kAdvance, lineHeight = float(t->fontSize) * kLineHeight;
    std::vector<Line> lines = layLines(shown, t->wrap, std::abs(r.width), advance);
    int align = int(t->alignment);
    // Alignments run row by row from the top left, so 5 is column 2 (right) and row 1 (middle); a
    // value outside 0 to 8 is treated as centred.
    if (align < 0 || align > 8) align = int(engine::TextAlign::MiddleCenter);
    const int column = align % 3, row = align / 3;
    const float total = float(lines.size()) * lineHeight;
    // y grows upwards here. With r.y 0, height 100 and total 40, the text's top is at 100, 70 or
    // 40 for top, middle and bottom.
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) / 2 : r.y + total;

    float fromTop = top - local->y;
    if (!(fromTop >= 0) || fromTop >= total) return std::nullopt;
    // Rounding in the division could give an index one past the last line, hence the min.
    const Line& line = lines[std::min(lines.size() - 1, size_t(fromTop / lineHeight))];
    float width = float(letters(shown, line.begin, line.end)) * advance;
    float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) / 2 : r.x + r.width - width;
    float along = local->x - x0;
    if (!(along >= 0) || along >= width) return std::nullopt;
    size_t at = letterOffset(shown, line.begin, line.end, size_t(along / advance));
    for (const TextLink& l : links)
        if (at >= l.begin && at < l.end) return l.name;
    return std::nullopt;
}

// ---- HrefManager -----------------------------------------------------------

void HrefManager::listen() {
    // Both start and a later enable come here; registering twice would report one tap twice.
    if (listener_ && links_) return;
    LinkText* links = getComponent<LinkText>();
    if (!links) {
        if (!getComponent<engine::Text>()) {
            engine().log().error("\"" + gameObject().path() + "\": HrefManager: the object has no Text with links");
            return;
        }
        links = &gameObject().addComponent<LinkText>();
    }
    links_ = links;
    // The handle is checked at call time because clickLink runs over a copy of the list, so this
    // listener can still be called after its removal.
    listener_ = links->addLinkListener([self = engine::Handle<HrefManager>(this)](const std::string& name) {
        if (HrefManager* me = self.get()) me->OnHrefClick(name);
    });
}

void HrefManager::onDisable() {
    if (LinkText* links = links_.get()) links->removeLinkListener(listener_);
    // Zero means not registered, which lets listen() register again on the next enable.
    listener_ = 0;
}

void HrefManager::OnHrefClick(const std::string& name) {
    engine().log().write("Click on the " + name);
    for (const HyperLinkDetails& d : hyperLinkDetails) {
        // The first entry with the name decides, even if its address is refused; later duplicates
        // are not tried.
        if (d.hyperlinkName != name) continue;
        if (!engine::isWebLink(d.hyperlinkURL)) {
            engine().log().error("\"" + gameObject().path() + "\": HrefManager: the address of link \"" + name +
                                 "\" is not an http or https address; nothing opened");
            return;
        }
        engine().services().links->open(d.hyperlinkURL);
        return;
    }
}
