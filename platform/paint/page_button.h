#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_event.h"
#include "platform/paint/page_asset.h"
#include "platform/paint/paint_canvas.h"

namespace engine {

class Graphic;

// The button that opens the painting view on a page. One per engine is
// published: the last to start is PageButton::instance(engine), which the
// director sets the page of and clicks once the tattoo is wiped.
//
// A click makes the page the canvas's selected page (the canvas shows it),
// shows the painting view (the tray, and the page with its camera when that
// is an object of its own) and stops the main interface from catching
// touches: its live graphics stop being raycast targets (the interface stays
// in sight), or with deactivateInterface the whole interface is hidden. The
// painting view's own controls keep their touches, wherever they sit, and so
// does everything under keepTouches (the pause button). The page is drawn
// over the interface, so while one of hideWhileShown is open (the pause
// panel) the page steps aside, painted as it was, and comes back after.
// Close() undoes both; it also runs by itself when one of closeWhenShown
// opens (the level's failure panel). When one of keepPageWhenShown opens
// (the success panel) the tray goes and the touches come back, but the page
// stays where it lies, finished and no longer painted on, until Close() or
// the next click; it still steps aside for hideWhileShown. Panels shown
// later are not touched, so they take touches as usual.
class PageButton : public Component {
public:
    PageAssetRef page;
    Handle<PaintCanvas> canvas;
    Handle<GameObject> paintingView;
    Handle<GameObject> paintingPage;
    Handle<GameObject> mainInterface;
    bool deactivateInterface = false;
    std::vector<Handle<GameObject>> closeWhenShown;
    std::vector<Handle<GameObject>> keepTouches;
    std::vector<Handle<GameObject>> hideWhileShown;
    std::vector<Handle<GameObject>> keepPageWhenShown;

    // The engine's published button, or null when none has started (or it is gone).
    static PageButton* instance(Engine& engine);

    void setPage(PageAssetRef p) { page = std::move(p); }
    void Click();
    // Hides the painting view and gives the interface its touches back.
    void Close();
    bool interfaceBlocked() const { return blocked_; }
    // The tray has gone and the finished page is kept in sight (keepPageWhenShown).
    bool pageKept() const { return kept_; }

    bool wantsPointerEvents() const override { return true; }
    void onPointerClick(PointerEvent&) override { Click(); }

    static void describe(Describe<PageButton>& d) {
        d.field("page", &PageButton::page)
            .field("canvas", &PageButton::canvas)
            .field("paintingView", &PageButton::paintingView)
            .field("paintingPage", &PageButton::paintingPage)
            .field("mainInterface", &PageButton::mainInterface)
            .field("deactivateInterface", &PageButton::deactivateInterface)
            .field("closeWhenShown", &PageButton::closeWhenShown)
            .field("keepTouches", &PageButton::keepTouches)
            .field("hideWhileShown", &PageButton::hideWhileShown)
            .field("keepPageWhenShown", &PageButton::keepPageWhenShown)
            .operation("Click", &PageButton::Click)
            .operation("Close", &PageButton::Close);
    }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    bool inView(const GameObject& o) const;
    void blockInterface();
    void restoreInterface();

    void keepPage();

    bool open_ = false;
    bool kept_ = false;
    bool pageStepsAside_ = false;  // hid the painting page for one of hideWhileShown
    bool blocked_ = false;
    bool deactivated_ = false;
    std::vector<Handle<Graphic>> silenced_;  // graphics whose raycastTarget we turned off
};

}  // namespace engine
