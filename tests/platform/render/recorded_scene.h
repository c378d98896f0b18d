#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/recording_backend.h"
#include "platform/render/scene_drawer.h"
#include "tests/platform/render/draw_test_support.h"

namespace draw_test {

using Call = engine::RecordingBackend::DrawCall;
using Kind = Call::Kind;

// A scene drawn into a recording: what the drawer asks of a back end, no device needed.
struct RecordedScene : SceneFixture {
    engine::RecordingBackend backend{W, H};
    engine::SceneDrawer drawer{backend};  // goes before the back end

    RecordedScene() { e.services().screen->setResolution(W, H, false); }
    ~RecordedScene() override { e.shutdown(); }

    void render() {
        drawer.drawFrame(e);
        EXPECT_EQ(backend.clipsLeftOpen(), 0) << "every clip pushed is popped";
    }
    // What is on top at the middle of the pixel (x, y up); null where the frame stays black.
    const Call* top(int x, int y) const { return backend.topAt({float(x) + 0.5f, float(y) + 0.5f}); }
    // The colour asked for there: a fill's colour or a texture's tint; black where nothing is.
    engine::Color colourAt(int x, int y) const {
        const Call* c = top(x, y);
        return c ? c->color : engine::Color{0, 0, 0, 1};
    }
    // The file or text behind the texture on top there; empty for plain colour or nothing.
    std::string textureAt(int x, int y) const {
        const Call* c = top(x, y);
        const auto* t = c ? backend.texture(c->texture) : nullptr;
        return t ? t->name : "";
    }
    std::vector<const Call*> callsOf(Kind kind) const {
        std::vector<const Call*> out;
        for (const Call& c : backend.calls())
            if (c.kind == kind) out.push_back(&c);
        return out;
    }
};

inline engine::Color rgb(const Rgba& c, float alpha = 1) { return {float(c.r) / 255, float(c.g) / 255, float(c.b) / 255, alpha}; }

inline bool sameColour(engine::Color a, engine::Color b) {
    const float e = 0.5f / 255;
    return std::abs(a.r - b.r) <= e && std::abs(a.g - b.g) <= e && std::abs(a.b - b.b) <= e && std::abs(a.a - b.a) <= e;
}

}  // namespace draw_test

namespace engine {
inline std::ostream& operator<<(std::ostream& os, Color c) { return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")"; }
inline std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << "(" << v.x << "," << v.y << ")"; }
}  // namespace engine
