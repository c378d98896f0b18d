/*
 * Prints the state of the game as text: a line with the scene and game time, a line with the ads
 * on screen, then the objects. dumpTree builds the first two and hands each starting object to
 * dumpObject, which appends to one string and calls itself for the children, so a parent stands
 * before its subtree. Roots and children marked for destruction are left out together with
 * everything below them.
 */
#include "platform/script/tree_dump.h"

#include <cmath>

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace engine {

namespace {

void dumpObject(const GameObject& o, int depth, std::string& out) {
    std::string pad(size_t(depth) * 2, ' ');
    // An object that is on itself but not in the hierarchy must have a parent that is off, which
    // the middle text tells apart.
    out += pad + o.name() + " [" + (o.activeInHierarchy() ? "active" : o.activeSelf() ? "inactive: a parent is off" : "inactive") + "]";
    if (!o.tag().empty()) out += " tag=" + o.tag();
    out += "\n";
    for (auto& c : o.components())
        out += pad + "  + " + (c->typeInfo() ? c->typeInfo()->name : std::string("?")) + (c->enabled() ? " enabled" : " disabled") + "\n";
    for (auto& child : o.children())
        if (!child->destroyRequested()) dumpObject(*child, depth + 1, out);
}

// What the ad network has over the game, as the player sees it.
std::string adsOnScreen(Engine& e) {
    std::string out = "ads on screen:";
    // A null result, when no ad network is registered, prints the same none as a network showing
    // nothing.
    const AdNetwork* ads = e.services().find<AdNetwork>();
    std::vector<AdNetwork::OnScreen> shown = ads ? ads->onScreen() : std::vector<AdNetwork::OnScreen>{};
    for (const AdNetwork::OnScreen& o : shown) {
        const Rect& r = o.area;
        auto px = [](float v) { return std::to_string(std::lround(v)); };
        out += std::string(" ") + (o.fullScreen ? adFormatName(o.format) : adSizeName(o.size)) + " [" + px(r.x) + ", " + px(r.y) + "; " +
               px(r.width) + " x " + px(r.height) + "]";
    }
    return out + (shown.empty() ? " none\n" : "\n");
}

}  // namespace

std::string dumpTree(Engine& e, const std::string& path) {
    std::string out = "dump" + (path.empty() ? std::string() : " " + path) + ": scene " + e.scenes().activeName() + ", game time " +
                      secondsText(e.time().gameTime()) + "\n" + adsOnScreen(e);
    if (path.empty()) {
        for (auto& r : e.roots())
            if (!r->destroyRequested()) dumpObject(*r, 0, out);
    } else if (GameObject* o = e.find(path)) {
        dumpObject(*o, 0, out);
    } else {
        out += "(no object at \"" + path + "\")\n";
    }
    return out;
}

}  // namespace engine
