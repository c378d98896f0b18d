/*
 * Flattens the live canvases into a back-to-front list of graphics, then answers pointer hits by
 * walking that list from its end. A rebuild gathers and sorts the canvases, lays each one out and
 * descends its tree, passing placement, innermost clip and enclosing viewports down as arguments.
 * Clips link to their parents by index, so the links survive growth of the vector. raycast and
 * visibleAt read what the last rebuild left.
 */
#include "platform/ui/draw_list.h"

#include <optional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

namespace engine {

// The viewports of the scroll views above the object being visited, on the stack.
struct UiDrawList::ViewportLink {
    const GameObject* viewport;
    const ViewportLink* next;
};

static void findCanvases(const GameObject& o, std::vector<const Canvas*>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (const Canvas* c = o.getComponent<Canvas>()) {
        // A canvas inside another is laid out by the outer one.
        if (c->isActiveAndEnabled()) out.push_back(c);
        // Reached for a disabled canvas too, so nothing beneath it is collected, not even an
        // enabled nested canvas.
        return;
    }
    for (auto& child : o.children()) findCanvases(*child, out);
}

void UiDrawList::rebuild(Engine& engine) {
    canvases_.clear();
    items_.clear();
    clips_.clear();
    for (auto& r : engine.roots()) findCanvases(*r, canvases_);
    // Few canvases; an insertion sort keeps hierarchy order among equal orders.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    for (const Canvas* canvas : canvases_) {
        auto layout = layoutCanvas(*canvas);
        if (!layout) continue;
        UiClip area;
        // toScreen stays the identity, so this clip's own units are screen pixels; its parent
        // stays -1, which ends the chain.
        area.placement.rect = layout->screenArea;
        clips_.push_back(area);
        visit(canvas->gameObject(), *canvas, layout->root, int(clips_.size()) - 1, nullptr);
    }
}

void UiDrawList::visit(GameObject& o, const Canvas& canvas, const UiPlacement& place, int clip, const ViewportLink* viewports) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (&o != &canvas.gameObject())
        if (const Canvas* nested = o.getComponent<Canvas>(); nested && !nested->isActiveAndEnabled()) return;

    // At most a few scroll views per object; their links live in this frame.
    ViewportLink links[4];
    int linkCount = 0;
    for (auto& c : o.components())
        if (auto* sr = dynamic_cast<ScrollRect*>(c.get()); sr && sr->isActiveAndEnabled() && linkCount < 4) {
            links[linkCount] = {&sr->viewportObject(), viewports};
            viewports = &links[linkCount++];
        }
    // This object's own links are already in the chain, so a scroll view that is its own viewport
    // clips itself. The first match is enough: scroll views sharing a viewport add one clip.
    for (const ViewportLink* l = viewports; l; l = l->next)
        if (l->viewport == &o) {
            UiClip c;
            c.placement = place;
            c.parent = clip;
            c.object = &o;
            clips_.push_back(c);
            clip = int(clips_.size()) - 1;
            break;
        }

    // The clip has been switched by now, so a viewport's own graphics are cut by it as well as its
    // descendants.
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) items_.push_back({g, &canvas, place, clip});

    for (auto& child : o.children()) visit(*child, canvas, placeChild(place, *child), clip, viewports);
}

// A clip of -1 skips the loop and counts as visible.
bool UiDrawList::visibleAt(int clip, Vec2 screen) const {
    for (int i = clip; i >= 0 && i < int(clips_.size()); i = clips_[size_t(i)].parent)
        if (!clips_[size_t(i)].placement.contains(screen)) return false;
    return true;
}

Graphic* UiDrawList::raycast(Vec2 screen) const {
    // Clips test the raw point, so a hit area enlarged by minimumHit still ends at the viewport's
    // edge. A squashed placement has no local point and is passed over.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->graphic->raycastTarget && visibleAt(it->clip, screen))
            if (std::optional<Vec2> local = it->placement.toLocal(screen); local && it->graphic->hits(it->placement.rect, *local))
                return it->graphic;
    return nullptr;
}

}  // namespace engine
