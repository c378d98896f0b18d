/*
 * Draws the scene with the engine's overlays on top, and can read that frame back from the back
 * end and write it as an opaque PNG.
 */
#include "platform/render/screenshot.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/scene_drawer.h"

namespace engine {

void drawScreen(Engine& engine, SceneDrawer& drawer, RenderBackend& backend) {
    drawer.drawScene(engine);
    for (ScreenOverlay* overlay : engine.overlays()) overlay->drawOver(backend);
}

bool drawScreenshot(Engine& engine, SceneDrawer& drawer, RenderBackend& backend, const std::string& file, std::string& why) {
    if (file.empty()) {
        why = "no file name";
        return false;
    }
    backend.beginFrame();
    drawScreen(engine, drawer, backend);
    image::PngImage pixels;
    // Read while the frame is still open; endFrame follows even when reading fails, so the frame
    // is closed either way.
    bool ok = backend.readPixels(pixels, &why);
    backend.endFrame();
    return ok && writeScreenshot(*engine.services().png, pixels, file, why);
}

bool writeScreenshot(const image::PngCodec& png, const image::PngImage& pixels, const std::string& file, std::string& why) {
    // Four bytes a pixel must match the stated size, because the encoder gets only a bare pointer.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != size_t(pixels.width) * size_t(pixels.height) * 4) {
        why = "no picture to write";
        return false;
    }
    std::vector<uint8_t> opaque = pixels.rgba;
    // Alpha left by blending would make the saved picture see-through.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    return png.write(file, pixels.width, pixels.height, opaque.data(), &why);
}

}  // namespace engine
