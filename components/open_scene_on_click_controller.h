#pragma once

#include <string>

#include "platform/core/describe.h"
#include "platform/input/pointer_event.h"

// Leaves the painting for another scene; the next scene's canvas starts
// without the page chosen here.
class OpenSceneOnClickController : public engine::Component, public engine::PointerEventFilter {
public:
    std::string SceneName;

    bool wantsPointerEvents() const override { return true; }
    bool handlesPointerEvent(engine::PointerEventKind kind) const override { return kind == engine::PointerEventKind::Click; }
    void onPointerClick(engine::PointerEvent&) override;

    static void describe(engine::Describe<OpenSceneOnClickController>& d) { d.field("SceneName", &OpenSceneOnClickController::SceneName); }
};
