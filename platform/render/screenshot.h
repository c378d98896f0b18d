#pragma once

#include <string>

#include "platform/image/png.h"

namespace engine {

class Engine;
class RenderBackend;
class SceneDrawer;

// What a frame shows: the scene as the drawer draws it, then the engine's
// overlays bottom to top (between the back end's beginFrame and endFrame).
void drawScreen(Engine& engine, SceneDrawer& drawer, RenderBackend& backend);
// Draws the scene as it is now in a frame of its own and writes it to file.
bool drawScreenshot(Engine& engine, SceneDrawer& drawer, RenderBackend& backend, const std::string& file, std::string& why);
// Writes pixels read back from a screen as a PNG, opaque: a screen has no transparency.
bool writeScreenshot(const image::PngCodec& png, const image::PngImage& pixels, const std::string& file, std::string& why);

}  // namespace engine
