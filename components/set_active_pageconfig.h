#pragma once

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_event.h"
#include "platform/paint/page_asset.h"
#include "platform/paint/paint_canvas.h"

// A page on the page selector: tapping it shows that page on the canvas.
class SetActivePageconfig : public engine::Component, public engine::PointerEventFilter {
public:
    engine::Handle<engine::PaintCanvas> TintbookCanvas;
    engine::PageAssetRef PageConfig;

    bool wantsPointerEvents() const override { return true; }
    // Taps only: a drag goes on to the scroll view the selector sits in.
    bool handlesPointerEvent(engine::PointerEventKind kind) const override { return kind == engine::PointerEventKind::Click; }
    void onPointerClick(engine::PointerEvent&) override;

    static void describe(engine::Describe<SetActivePageconfig>& d) {
        d.field("TintbookCanvas", &SetActivePageconfig::TintbookCanvas).field("PageConfig", &SetActivePageconfig::PageConfig);
    }
};
