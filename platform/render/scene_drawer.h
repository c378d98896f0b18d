#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/raw_image_draw.h"
#include "platform/render/render_backend.h"
#include "platform/ui/draw_list.h"

namespace engine {

class Camera;
class Image;
class SpriteRenderer;
class Text;

// Draws the open scene through a back end (see docs/rendering.md): every
// camera by depth clears its viewport, draws the world's sprites and its
// overlays, then the canvases draw their graphics in UiDrawList order. It
// holds pixel textures of the back end, so it must go before the back end.
class SceneDrawer : public FrameStage {
public:
    explicit SceneDrawer(RenderBackend& backend) : backend_(backend), raw_(backend) {}

    // One whole frame: begin, the scene, end.
    void drawFrame(Engine& engine);
    void draw(Engine& engine) override { drawFrame(engine); }
    // The scene alone, between the back end's beginFrame and endFrame.
    void drawScene(Engine& engine);

    // What the last frame drew, for the benchmark and tests.
    struct Counts {
        int cameras = 0;
        int sprites = 0;
        int images = 0;
        int texts = 0;
        int placeholders = 0;
        int rawImages = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    void drawCameras(Engine& engine);
    void drawSprite(const SpriteRenderer& s, const Affine2& view);
    void drawInterface(Engine& engine);
    void collectTints(Engine& engine);
    void enterClip(int clip);
    void drawImage(const Image& image, const UiPlacement& place);
    void drawText(const Text& text, const UiPlacement& place);
    // A picture, or the magenta placeholder when its file cannot be drawn.
    void drawPicture(const Sprite& sprite, const Quad& quad, Vec2 drawnSize, Color tint);

    RenderBackend& backend_;
    RawImageTextures raw_;
    Counts counts_;
    UiDrawList drawList_;
    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> sprites_;
    std::unordered_map<const Image*, Color> tints_;
    std::vector<int> clipChain_;  // clips pushed now, outermost first
    std::vector<int> wanted_;
    std::vector<Vec2> unit_;
    std::vector<RenderVertex> fan_;
    std::string shown_;
};

// Text as drawn: rich-text link tags (<link="name">...</link>) are left out.
std::string visibleText(const std::string& text);

// The part of the unit square a radial fill covers, as triangles (x right,
// y up): clockwise from the origin side (0 bottom, 1 right, 2 top, 3 left)
// over amount x 360 degrees. Empty for nothing, two triangles for the whole square.
void radialFillTriangles(float amount, int origin, std::vector<Vec2>& out);

}  // namespace engine
