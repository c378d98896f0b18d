/*
 * Ties a running engine to the page: it installs the page's screen and audio, feeds browser events
 * into the input queue and draws frames through one renderer and scene drawer. Events arrive as
 * records of six floats, which the translator turns into pointer and key input, keeping finger
 * numbers from one record to the next. Screenshots go through the same drawer and renderer as
 * ordinary frames.
 */
#include "platform/web/web_stage.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_queue.h"
#include "platform/log/log.h"
#include "platform/render/screenshot.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_js.h"
#include "platform/web/web_renderer.h"

namespace engine {

namespace {

// Set by the WebStage constructor and cleared by its destructor; of() hands it out only to the
// engine it was built for.
WebStage* gLive = nullptr;  // the page runs one game

// What studio.js queues (the first number of a record).
enum Kind { kPointerDown = 0, kPointerMove = 1, kPointerUp = 2, kKeyDown = 3, kKeyUp = 4 };

// The page's Screen: its canvas in device pixels, full screen through the
// browser's Fullscreen API (which needs a tap, so a request made between taps
// is carried out on the next one).
class PageScreen final : public Screen {
public:
    explicit PageScreen(Log& log) : log_(log) {}
    ScreenInfo info() const override {
        int v[10] = {};
        web_screen_info(v);
        ScreenInfo s;
        s.width = std::max(1, v[0]);
        s.height = std::max(1, v[1]);
        s.displayWidth = std::max(1, v[2]);
        s.displayHeight = std::max(1, v[3]);
        s.fullScreen = v[4] != 0;
        // The page's safe-area insets (CSS env(safe-area-inset-*): a notch, a home bar), left, top, right, bottom.
        const int left = v[6], top = v[7], right = v[8], bottom = v[9];
        // The rectangle's origin is the lower left, so the bottom inset becomes y. A 1000x2000
        // canvas with insets of 100 at the top and 50 at the bottom gives x 0, y 50, width 1000,
        // height 1850.
        if (left > 0 || top > 0 || right > 0 || bottom > 0)
            s.safeArea = {float(left), float(bottom), float(std::max(1, s.width - left - right)),
                          float(std::max(1, s.height - top - bottom))};
        return s;
    }
    void setFullScreen(bool fullScreen) override { web_set_full_screen(fullScreen); }
    void setResolution(int width, int height, bool fullScreen) override {
        ScreenInfo now = info();
        // The size asked for is never applied, just logged the first time it differs; the
        // full-screen part of the request still counts.
        if ((width != now.width || height != now.height) && !toldSize_) {
            toldSize_ = true;
            log_.write("screen: the page decides the canvas size (asked for " + std::to_string(width) + "x" + std::to_string(height) + ")");
        }
        if (fullScreen != now.fullScreen) setFullScreen(fullScreen);
    }
    void setSleepTimeout(int seconds) override {
        Screen::setSleepTimeout(seconds);
        // Only -1 asks the page to keep the device awake; any other value withdraws that.
        web_keep_awake(seconds == -1);
    }

private:
    Log& log_;
    bool toldSize_ = false;
};

Key keyOf(int code) {
    switch (code) {
        case 1: return Key::Escape;
        case 2: return Key::Back;
        case 3: return Key::Left;
        case 4: return Key::Right;
        case 5: return Key::Up;
        case 6: return Key::Down;
        case 7: return Key::Enter;
        case 8: return Key::Space;
        default: return Key::Other;
    }
}

}  // namespace

void WebEventTranslator::translate(const float* r, InputQueue& queue) {
    const int kind = int(r[0]);
    switch (kind) {
        case kPointerDown:
        case kPointerMove:
        case kPointerUp: {
            // x, y, the page's pointer id, touch (1) or mouse/pen (0)
            Vec2 at{r[1], r[2]};
            if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
            const bool touch = r[4] != 0;
            // Mouse and pen stay pointer 0; touches take their number from fingers_.
            int pointer = 0;
            if (touch) {
                const int64_t finger = int64_t(r[3]);
                // A finger gets its number on landing, keeps it while moving and gives it up on
                // lifting, so records must be translated in the order they were queued.
                pointer = kind == kPointerDown ? fingers_.land(finger) : kind == kPointerUp ? fingers_.lift(finger) : fingers_.of(finger);
                if (pointer == FingerNumbers::kNone) return;  // a move or lift of a finger we never saw land
            }
            PointerAction a = kind == kPointerDown ? PointerAction::Down : kind == kPointerMove ? PointerAction::Move : PointerAction::Up;
            queue.push(PointerInput{a, at, pointer, touch, false});
            return;
        }
        case kKeyDown: queue.push(KeyInput{keyOf(int(r[1])), true, r[2] != 0}); return;
        case kKeyUp: queue.push(KeyInput{keyOf(int(r[1])), false, false}); return;
        default: return;
    }
}

WebStage::WebStage(Engine& engine)
    : engine_(engine), renderer_(std::make_unique<RenderFrontEnd>(std::make_unique<WebRenderer>(), &engine.log())),
      drawer_(std::make_unique<SceneDrawer>(*renderer_)) {
    engine.services().screen = std::make_unique<PageScreen>(engine.log());
    engine.setAudioDevice(std::make_unique<WebAudioDevice>());
    gLive = this;
    // Goes through the screen service, so it has to follow the line that installs PageScreen.
    ScreenInfo s = engine.services().screen->info();
    engine.log().write("page canvas " + std::to_string(s.width) + "x" + std::to_string(s.height) + " pixels");
}

WebStage::~WebStage() {
    if (gLive == this) gLive = nullptr;
    engine_.removeStage(this);
    // The drawer was built on *renderer_, so it must go before the renderer does.
    drawer_.reset();
    renderer_.reset();
}

WebStage* WebStage::of(const Engine& engine) { return gLive && &gLive->engine_ == &engine ? gLive : nullptr; }

void WebStage::dispatchInput(Engine& engine) {
    // Without an input service the events are still taken from the page and translated, so its
    // queue does not pile up and finger numbers stay right.
    InputQueue spare;
    InputQueue& queue = engine.services().input ? *engine.services().input : spare;
    constexpr int kBatch = 64;
    float records[kBatch * 6];
    for (;;) {
        int n = web_take_events(records, kBatch);
        for (int i = 0; i < n; ++i) {
            events_.translate(records + i * 6, queue);
        }
        // A full batch may mean more are waiting. With 150 events the calls return 64, 64 and 22,
        // and the last ends the loop; with exactly 128 a third call returns 0.
        if (n < kBatch) break;
    }
}

void WebStage::draw(Engine& engine) {
    renderer_->beginFrame();
    drawScreen(engine, *drawer_, *renderer_);
    renderer_->endFrame();
}

bool WebStage::screenshot(Engine& engine, const std::string& file, std::string& why) {
    return drawScreenshot(engine, *drawer_, *renderer_, file, why);
}

}  // namespace engine
