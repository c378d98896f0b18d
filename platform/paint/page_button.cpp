/*
 * Opens a painting view over a main interface and later gives the interface back, with open_ and
 * kept_ as its state. Click() shows the view and blocks the interface; onUpdate() polls the
 * watched panels and moves on to Close() or keepPage(), which both restore it. blockInterface()
 * records what it switched off in silenced_ or deactivated_, and restoreInterface() undoes just
 * that, with blocked_ keeping the two paired.
 */
#include "platform/paint/page_button.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace engine {

namespace {

// One per engine: the button that started last.
struct PublishedPageButton {
    Handle<PageButton> button;
};

// Only what is live now: inactive panels keep their raycasts for when they open.
void collectLiveTargets(GameObject& o, std::vector<Handle<Graphic>>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    // Graphics that are already off are left out, so restoring can set the whole list to true
    // without turning on one that was off before.
    for (auto* g : o.getComponents<Graphic>())
        if (g->raycastTarget) out.emplace_back(g);
    for (auto& child : o.children()) collectLiveTargets(*child, out);
}

// Counts o itself as under root. A null root matches nothing, so an unset handle in inView()
// exempts no graphic.
bool under(const GameObject& o, const GameObject* root) {
    if (!root) return false;
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

}  // namespace

PageButton* PageButton::instance(Engine& e) { return e.shared<PublishedPageButton>().button.get(); }

void PageButton::onStart() { engine().shared<PublishedPageButton>().button = this; }

bool PageButton::inView(const GameObject& o) const {
    if (under(o, paintingView.get()) || under(o, paintingPage.get())) return true;
    for (auto& kept : keepTouches)
        if (under(o, kept.get())) return true;
    return false;
}

void PageButton::Click() {
    if (!page) {
        engine().log().error("\"" + gameObject().path() + "\": PageButton.Click: no page to open; the painting view stays as it is");
        return;
    }
    PaintCanvas::setSelectedPage(engine(), page);
    if (GameObject* view = paintingView.get()) view->setActive(true);
    if (GameObject* view = paintingPage.get()) view->setActive(true);
    // A live canvas takes the page at once; one that is hidden takes it when it is enabled.
    if (PaintCanvas* c = canvas.get()) c->setEnabled(true);
    if (PaintCanvas* c = canvas.get(); c && c->isActiveAndEnabled()) c->ShowPage(page);
    blockInterface();
    open_ = true;
    kept_ = false;
    pageStepsAside_ = false;
}

void PageButton::Close() {
    if (GameObject* view = paintingView.get()) view->setActive(false);
    if (GameObject* view = paintingPage.get()) view->setActive(false);
    restoreInterface();
    // keepPage() disabled the canvas, so leaving the kept state enables it again; otherwise its
    // enabled state is left alone.
    if (PaintCanvas* c = canvas.get(); c && kept_) c->setEnabled(true);
    open_ = false;
    kept_ = false;
    pageStepsAside_ = false;
}

void PageButton::keepPage() {
    if (GameObject* view = paintingView.get()) view->setActive(false);
    // The page is drawn over the interface: it stops taking the pointer, so
    // nothing paints on the finished tattoo under the panel.
    if (PaintCanvas* c = canvas.get()) c->setEnabled(false);
    restoreInterface();
    open_ = false;
    kept_ = true;
}

void PageButton::onUpdate() {
    if (!open_ && !kept_) return;
    if (open_) {
        // Checked first and with a return, so when a closing and a keeping panel are both up, the
        // view closes.
        for (auto& h : closeWhenShown)
            if (GameObject* o = h.get(); o && o->activeInHierarchy()) {
                Close();
                return;
            }
        for (auto& h : keepPageWhenShown)
            if (GameObject* o = h.get(); o && o->activeInHierarchy()) {
                keepPage();
                break;
            }
    }
    bool covered = false;
    for (auto& h : hideWhileShown)
        if (GameObject* o = h.get(); o && o->activeInHierarchy()) covered = true;
    // Acts only on a change: the first update with a covering panel up hides the page, later ones
    // do nothing, and the first without one shows it again.
    if (GameObject* page = paintingPage.get(); page && covered != pageStepsAside_) {
        page->setActive(!covered);
        pageStepsAside_ = covered;
    }
}

void PageButton::blockInterface() {
    // A second click while blocked must not collect again: the graphics are already off, so
    // silenced_ would come out empty and restoring would miss them.
    if (blocked_) return;
    GameObject* root = mainInterface.get();
    if (!root) return;
    // When the painting view sits inside the interface, only raycasts can go.
    bool viewInside = (paintingView && under(*paintingView, root)) || (paintingPage && under(*paintingPage, root));
    if (deactivateInterface && !viewInside) {
        // Remembers whether the root itself was active, so an interface hidden before the click
        // stays hidden after restoring.
        deactivated_ = root->activeSelf();
        root->setActive(false);
    } else {
        silenced_.clear();
        collectLiveTargets(*root, silenced_);
        std::erase_if(silenced_, [&](const Handle<Graphic>& g) { return inView(g->gameObject()); });
        for (auto& g : silenced_) g->raycastTarget = false;
    }
    blocked_ = true;
}

void PageButton::restoreInterface() {
    if (!blocked_) return;
    if (deactivated_)
        if (GameObject* root = mainInterface.get()) root->setActive(true);
    for (auto& g : silenced_)
        if (Graphic* graphic = g.get()) graphic->raycastTarget = true;
    silenced_.clear();
    deactivated_ = false;
    blocked_ = false;
}

}  // namespace engine
