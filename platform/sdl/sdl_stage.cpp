/*
 * Builds the surface a run draws into, either a window or a picture in memory, and connects it to
 * the engine. Creation checks the size, opens SDL video if a window is wanted, picks GL or
 * software drawing, and then hands the engine a Screen that matches. From then on the input step
 * drains SDL's events into the input queue, and the draw step renders the scene and saves a
 * requested screenshot. The window's Screen and the stage share one state block, which the
 * destructor clears before it takes the drawing objects and the window down in that order.
 */
#include "platform/sdl/sdl_stage.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/render/raster_cache.h"
#include "platform/render/screenshot.h"
#include "platform/sdl/sdl_audio.h"

namespace engine {

namespace {

// Both limits are inclusive: a side of 16384 passes and 16385 is refused, when a stage is made and
// when the game asks a window for a resolution.
constexpr int kMaxSide = 16384;

// Guards gLive while stages are added, removed or looked up. It protects the list alone, so a
// pointer got from of() is good only as long as the stage's owner keeps it.
std::mutex gLiveMutex;
std::vector<SdlStage*> gLive;

bool usableSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// An offscreen target keeps the size it was made with (--width/--height),
// so headless pictures do not depend on what the game asks for.
class OffscreenScreen final : public Screen {
public:
    OffscreenScreen(int w, int h, Log& log) : log_(log) {
        info_.width = info_.displayWidth = w;
        info_.height = info_.displayHeight = h;
    }
    void setFullScreen(bool fullScreen) override { info_.fullScreen = fullScreen; }
    void setResolution(int width, int height, bool fullScreen) override {
        info_.fullScreen = fullScreen;
        // told_ keeps the log to one line per run of this screen, however often the game asks for
        // another size. The full screen flag is still recorded, so info() reports it back.
        if ((width != info_.width || height != info_.height) && !told_) {
            told_ = true;
            log_.write("screen: offscreen drawing stays " + std::to_string(info_.width) + "x" + std::to_string(info_.height) +
                       " (asked for " + std::to_string(width) + "x" + std::to_string(height) + ")");
        }
    }

private:
    Log& log_;
    bool told_ = false;
};

}  // namespace

// What the window's Screen needs; the stage clears it when the window closes.
struct SdlStage::WindowState {
    // Null once the stage is gone. WindowScreen tests this before it touches the renderer, so the
    // two must be cleared together.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Log* log = nullptr;
    // The sizes last read. info() returns them unchanged after the window has closed.
    ScreenInfo last;
};

namespace {

class WindowScreen final : public Screen {
public:
    explicit WindowScreen(std::shared_ptr<SdlStage::WindowState> state) : state_(std::move(state)) {}

    // Drawable pixels (what drawing and the pointer use), not window points.
    ScreenInfo info() const override {
        // A reference into the shared state, so each successful query below updates what is
        // remembered and a failed one leaves the earlier value standing.
        ScreenInfo& s = state_->last;
        if (!state_->window) return s;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(state_->renderer, &w, &h) == 0 && w > 0 && h > 0) {
            s.width = w;
            s.height = h;
        }
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(state_->window);
        if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
            s.displayWidth = mode.w;
            s.displayHeight = mode.h;
        }
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this mask also
        // catches the desktop kind that setFullScreen uses.
        s.fullScreen = (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN) != 0;
        return s;
    }

    void setFullScreen(bool fullScreen) override {
        if (!state_->window) return;
        if (SDL_SetWindowFullscreen(state_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            state_->log->error(std::string("screen: cannot switch full screen: ") + SDL_GetError());
    }

    void setResolution(int width, int height, bool fullScreen) override {
        if (!state_->window) return;
        if (!usableSize(width, height)) {
            state_->log->error("screen: refused resolution " + std::to_string(width) + "x" + std::to_string(height));
            return;
        }
        setFullScreen(fullScreen);
        if (fullScreen) return;  // full screen takes the desktop's size; the window size waits for windowed mode
        // The request is in pixels; the window is sized in points.
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(state_->renderer, &pw, &ph);
        SDL_GetWindowSize(state_->window, &ww, &wh);
        // Pixels per point. A 1280-point window with 2560 drawable pixels gives 2, so a request
        // for 1920x1080 pixels sets a window of 960x540 points. When either width is unknown the
        // scale is 1. The max below matters for tiny requests: 1 pixel at scale 2 truncates to 0
        // and is raised to 1.
        float scale = (ww > 0 && pw > 0) ? float(pw) / float(ww) : 1;
        SDL_SetWindowSize(state_->window, std::max(1, int(width / scale)), std::max(1, int(height / scale)));
    }

    void setSleepTimeout(int seconds) override {
        // The base class stores the value for sleepTimeout(). SDL has no time-out to set here, so
        // -1 turns the screen saver off and other values turn it back on.
        Screen::setSleepTimeout(seconds);
        if (seconds == -1)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

private:
    std::shared_ptr<SdlStage::WindowState> state_;
};

}  // namespace

std::unique_ptr<SdlStage> SdlStage::create(Engine& engine, const DisplayOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlStage> {
        if (error) *error = why;
        return nullptr;
    };
    if (!usableSize(o.width, o.height))
        return fail("window size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " is not between 1 and " +
                    std::to_string(kMaxSide));

    // The offscreen path opens no sound and passes a null window. That null makes dispatchInput
    // and updateSizes return at once, and the destructor skip the SDL window and video shutdown.
    if (!o.window) {
        std::string why;
        auto r = SdlRenderer::createOffscreen(o.width, o.height, &why);
        if (!r) return fail(why);
        std::unique_ptr<SdlStage> stage(new SdlStage(engine, std::move(r), nullptr, o));
        engine.services().screen = std::make_unique<OffscreenScreen>(o.width, o.height, engine.log());
        return stage;
    }

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const std::string noDisplay = "; without a display, run with --headless (and --render to draw offscreen)";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot open a window (") + SDL_GetError() + ")" + noDisplay);
    // With no display SDL falls back to its offscreen driver: a window nobody sees.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A fallback driver is accepted only when the environment names it. With SDL_VIDEODRIVER=dummy
    // the run goes on; with the variable unset and SDL settling on "offscreen" it is refused.
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !(asked && std::string(asked) == driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open a window: no display found" + noDisplay);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) {
        // The reason is copied before the shutdown call, because later SDL calls can overwrite
        // SDL's error text. Each failure after SDL_InitSubSystem must also undo it once, as SDL
        // counts these calls.
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    // Automatic looks for a render node, while Gl skips that test. In both cases a GL renderer
    // that cannot be made falls through to the software one below.
    const bool gl = o.renderer == RendererChoice::Gl || (o.renderer == RendererChoice::Automatic && machineHasGpu());
    SDL_Renderer* renderer = nullptr;
    if (gl) {
        // SDL reads this hint inside SDL_CreateRenderer, so it has to be set first.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) {
        // SDL otherwise shows a software-drawn window through a GL texture,
        // which on a machine without a GPU is llvmpipe again: X11's shared
        // memory images are cheaper.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        std::string why = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    // From here the stage owns the window: its destructor destroys it and quits the video
    // subsystem, so no path below may do so.
    std::unique_ptr<SdlStage> stage(new SdlStage(engine, std::make_unique<SdlRenderer>(renderer, nullptr), window, o));
    engine.services().screen = std::make_unique<WindowScreen>(stage->windowState_);
    if (o.sound) engine.setAudioDevice(SdlAudioDevice::open(engine.log()));

    // Zeroed first, so if the query fails the name is null and the log shows "?".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    ScreenInfo s = engine.services().screen->info();
    engine.log().write("window " + std::to_string(s.width) + "x" + std::to_string(s.height) + " pixels" +
                       (s.fullScreen ? ", full screen" : "") + ", drawn with " + (info.name ? info.name : "?"));
    return stage;
}

// Looks for names such as renderD128; card0 does not count. A missing or unreadable /dev/dri sets
// ec, which ends the loop, so the answer is then false.
bool machineHasGpu() {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/dev/dri", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// sdl_ is declared before renderer_, so driver.get() is read before the driver is moved away.
// Swapping those two members would leave sdl_ null. sdl_ owns nothing and is valid only while
// renderer_ lives.
SdlStage::SdlStage(Engine& engine, std::unique_ptr<SdlRenderer> driver, SDL_Window* window, const DisplayOptions& options)
    : engine_(engine), sdl_(driver.get()), renderer_(std::make_unique<RenderFrontEnd>(std::move(driver), &engine.log())), window_(window),
      windowState_(std::make_shared<WindowState>()), drawer_(std::make_unique<SceneDrawer>(*renderer_)), options_(options) {
    if (!options.rasterCacheFolder.empty()) renderer_->setRasterCache(std::make_unique<RasterDiskCache>(options.rasterCacheFolder));
    windowState_->window = window;
    windowState_->renderer = sdl_->sdlRenderer();
    windowState_->log = &engine.log();
    // Gives info() real sizes to fall back on if its first query of the window fails.
    windowState_->last.width = renderer_->width();
    windowState_->last.height = renderer_->height();
    updateSizes();
    std::lock_guard lock(gLiveMutex);
    gLive.push_back(this);
}

// The stage leaves the live list first, so of() cannot find it half destroyed, and leaves the
// engine before the objects that draw() uses are gone.
SdlStage::~SdlStage() {
    {
        std::lock_guard lock(gLiveMutex);
        gLive.erase(std::remove(gLive.begin(), gLive.end(), this), gLive.end());
    }
    engine_.removeStage(this);
    // The engine may still hold the WindowScreen. With a null window its info() answers from the
    // remembered sizes, and its resolution and full screen calls do nothing.
    windowState_->window = nullptr;
    windowState_->renderer = nullptr;
    drawer_.reset();    // its textures before their renderer
    renderer_.reset();  // the renderer's before the window
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Matches the engine by address and returns the earliest made stage if several draw for it.
SdlStage* SdlStage::of(const Engine& engine) {
    std::lock_guard lock(gLiveMutex);
    for (SdlStage* s : gLive)
        if (&s->engine_ == &engine) return s;
    return nullptr;
}

void SdlStage::updateSizes() {
    if (!window_) return;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_->sdlRenderer(), &pw, &ph);
    // Window points first, then drawable pixels. On a high-DPI display they differ, for example
    // 1280x720 and 2560x1440.
    events_.setSizes({float(ww), float(wh)}, {float(pw), float(ph)});
}

void SdlStage::dispatchInput(Engine& engine) {
    if (!window_) return;
    updateSizes();
    // Stands in when the engine has no input queue, so SDL's events are still drained and quit,
    // pause and resume still work.
    InputQueue spare;
    InputQueue& queue = engine.services().input ? *engine.services().input : spare;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Sizes are read again in mid-batch, so that events after a resize are translated with the
        // new size and not the one from the start of the step.
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            updateSizes();
        switch (events_.translate(e, queue)) {
            case SdlEventTranslator::Action::Quit: engine.requestQuit(); break;
            case SdlEventTranslator::Action::Pause: engine.setApplicationPaused(true); break;
            case SdlEventTranslator::Action::Resume: engine.setApplicationPaused(false); break;
            // Only a mark: the picture is taken in draw(), once the scene of the frame has been
            // drawn.
            case SdlEventTranslator::Action::Screenshot: screenshotWanted_ = true; break;
            case SdlEventTranslator::Action::None: break;
        }
    }
}

void SdlStage::draw(Engine& engine) {
    renderer_->beginFrame();
    drawScreen(engine, *drawer_, *renderer_);
    // Before the frame is shown: a window's back buffer is gone afterwards.
    if (screenshotWanted_) writeRequestedScreenshot();
    renderer_->endFrame();
}

void SdlStage::writeRequestedScreenshot() {
    // Cleared before the attempt, so a screenshot that fails is reported once and not tried again
    // every frame.
    screenshotWanted_ = false;
    std::string folder = options_.screenshotFolder.empty() ? "." : options_.screenshotFolder;
    std::error_code ec;
    // The result in ec is not looked at. If the folder is still missing, nextScreenshotPath yields
    // screenshot-1.png and the outcome is left to the write below.
    std::filesystem::create_directories(folder, ec);
    std::string file = nextScreenshotPath(folder);
    image::PngImage pixels;
    std::string why;
    if (renderer_->readPixels(pixels, &why) && writeScreenshot(*engine_.services().png, pixels, file, why))
        engine_.log().write("screenshot saved to " + file);
    else
        engine_.log().error("screenshot " + file + " failed: " + why);
}

bool SdlStage::screenshot(Engine& engine, const std::string& file, std::string& why) {
    return drawScreenshot(engine, *drawer_, *renderer_, file, why);
}

// Gaps are not filled: with screenshot-2.png and screenshot-7.png present the answer is
// screenshot-8.png. An empty or missing folder gives screenshot-1.png. Nothing is created, so the
// name is taken only once the caller writes it.
std::string nextScreenshotPath(const std::string& folder) {
    namespace fs = std::filesystem;
    long highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // 15 is the 11 characters of "screenshot-" plus the 4 of ".png". The length test comes
        // before the suffix test so that size() - 4 cannot wrap, and it drops names with no
        // number.
        if (name.rfind("screenshot-", 0) != 0 || name.size() <= 15 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        // "screenshot-12.png" has 17 characters, so 2 are taken from position 11: "12".
        std::string digits = name.substr(11, name.size() - 15);
        // Nine digits at most, so the value and the one after it fit even a 32-bit long.
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        highest = std::max(highest, std::strtol(digits.c_str(), nullptr, 10));
    }
    return (fs::path(folder) / ("screenshot-" + std::to_string(highest + 1) + ".png")).string();
}

}  // namespace engine
