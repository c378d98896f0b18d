#pragma once

namespace engine {

class RenderBackend;
struct KeyInput;
struct PointerInput;

// Something that lies over the whole scene, as an ad on screen does: it hears
// each pointer and key report before the scene, and what it takes never
// reaches the game under it; it is drawn after the scene, last. Overlays are
// added bottom to top (Engine::addOverlay); the topmost is asked first and
// drawn last. The engine only keeps the pointer: the overlay's owner makes
// sure it outlives the engine's frames, or takes it out again.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    // True when the overlay takes the report.
    virtual bool takePointer(const PointerInput&) { return false; }
    virtual bool takeKey(const KeyInput&) { return false; }
    // Draws over the finished scene, between the back end's beginFrame and endFrame.
    virtual void drawOver(RenderBackend&) {}
};

}  // namespace engine
