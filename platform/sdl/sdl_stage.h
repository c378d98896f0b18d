#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/scene_drawer.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"

struct SDL_Window;

namespace engine {

// How a window is drawn. Without a graphics device GL runs on the CPU (Mesa's
// llvmpipe) and costs more CPU time per frame than SDL's own software
// renderer, and more start-up time and memory: Automatic takes GL only when
// the machine has a GPU render node (docs/rendering.md has the figures).
enum class RendererChoice { Automatic, Software, Gl };

// True when /dev/dri holds a render node, i.e. there is a graphics device.
bool machineHasGpu();

struct DisplayOptions {
    bool window = true;  // false: draw into memory (no display needed)
    int width = 1280;    // window points, or offscreen pixels
    int height = 720;
    bool fullscreen = false;
    RendererChoice renderer = RendererChoice::Automatic;
    bool sound = true;              // open the sound device (windows only)
    std::string screenshotFolder;   // where F12 writes; empty: the working folder
    std::string rasterCacheFolder;  // picture rasters kept between runs (RasterDiskCache); empty: none
    std::string title = "Tattoo Studio";
};

// The window (or offscreen target) a run draws into, as the engine's frame
// stage: its input step reads the window's events into Services::input, its
// draw step draws the scene. Making it puts its Screen (and, for a window,
// the sound device) into the engine. It must not outlive the engine.
class SdlStage final : public FrameStage {
public:
    // Null and the reason when it cannot be made (no display, bad size).
    static std::unique_ptr<SdlStage> create(Engine& engine, const DisplayOptions& options, std::string* error = nullptr);
    ~SdlStage() override;
    SdlStage(const SdlStage&) = delete;
    SdlStage& operator=(const SdlStage&) = delete;

    void dispatchInput(Engine& engine) override;
    void draw(Engine& engine) override;

    // Draws the scene as it is now and writes it as a PNG.
    bool screenshot(Engine& engine, const std::string& file, std::string& why);
    // Asks for an F12-style screenshot of the next frame, into the screenshot folder.
    void requestScreenshot() { screenshotWanted_ = true; }

    RenderFrontEnd& renderer() { return *renderer_; }
    SceneDrawer& drawer() { return *drawer_; }
    bool hasWindow() const { return window_ != nullptr; }

    // The live stage drawing for this engine, or null.
    static SdlStage* of(const Engine& engine);

    // What the window's Screen reads; shared, as the engine may keep the Screen longer.
    struct WindowState;

private:
    SdlStage(Engine& engine, std::unique_ptr<SdlRenderer> driver, SDL_Window* window, const DisplayOptions& options);
    void updateSizes();
    void writeRequestedScreenshot();

    Engine& engine_;
    SdlRenderer* sdl_;  // the driver under renderer_
    std::unique_ptr<RenderFrontEnd> renderer_;
    SDL_Window* window_ = nullptr;
    std::shared_ptr<WindowState> windowState_;  // shared with the Screen, which may outlive us
    std::unique_ptr<SceneDrawer> drawer_;       // holds renderer textures: goes first
    SdlEventTranslator events_;
    DisplayOptions options_;
    bool screenshotWanted_ = false;
};

// The next free screenshot-<n>.png in a folder (one more than the highest there).
std::string nextScreenshotPath(const std::string& folder);

}  // namespace engine
