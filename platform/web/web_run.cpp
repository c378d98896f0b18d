#include "platform/web/web_run.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/runner/runner.h"
#include "platform/web/web_js.h"

namespace engine {

namespace {

// The page's one run, alive until the game quits or the page goes.
std::unique_ptr<PreparedRun> gRun;
double gLastFrameMs = -1;

void endRun(int code) {
    std::fprintf(code == 0 ? stdout : stderr, "tattoo-studio: the run ended (exit code %d)\n", code);
    std::fflush(stdout);
    gRun.reset();
    web_run_ended(code);
}

// Start-up in pieces, one an animation frame, so the page never holds the
// browser long while the game starts: main sets the run up, the next frame
// loads the start scene, the one after draws the start-up frame.
enum class StartUp { LoadScene, FirstFrame, Running };
StartUp gStartUp = StartUp::LoadScene;

EM_BOOL onAnimationFrame(double nowMs, void*) {
    if (!gRun) return EM_FALSE;
    std::optional<int> code;
    if (gStartUp == StartUp::LoadScene) {
        code = gRun->loadStartScene();
        gStartUp = StartUp::FirstFrame;
    } else if (gStartUp == StartUp::FirstFrame) {
        code = gRun->start();
        gStartUp = StartUp::Running;
        gLastFrameMs = nowMs;
    } else {
        // The game's clocks take the real time between animation frames, as a
        // window's measured steps do; the session bounds a long gap (a hidden tab).
        double dt = gLastFrameMs < 0 ? 0 : (nowMs - gLastFrameMs) / 1000.0;
        gLastFrameMs = nowMs;
        const double started = emscripten_get_now();
        code = gRun->step(dt);
        if (!code) web_frame_timing(emscripten_get_now() - started);
    }
    if (code) {
        endRun(*code);
        return EM_FALSE;
    }
    return EM_TRUE;
}

}  // namespace

int runInBrowser(int argc, char** argv, const GameSetup& game) {
    int code = 0;
    gRun = PreparedRun::prepare(argc, argv, game, code);
    if (!gRun) {
        web_run_ended(code);
        return code;
    }
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 0;
}

}  // namespace engine

// The page going away or out of sight (studio.js): what the desktop does at
// the end of a run and when the application is sent to the background.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_hidden(int leaving) {
    using namespace engine;
    if (!gRun) return;
    Engine& e = gRun->engine();
    e.setApplicationPaused(true);
    e.prefs().flush();
    if (leaving) std::fflush(stdout);
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_page_shown() {
    if (engine::gRun) {
        engine::gRun->engine().setApplicationPaused(false);
        engine::gLastFrameMs = -1;  // the time away is no frame step
    }
}

// What the browser test asks of the running game, as the scenario scripts
// do: where an object is on the canvas, the open scene, a stored value.
extern "C" EMSCRIPTEN_KEEPALIVE int web_point_of(const char* path, float* xy) {
    using namespace engine;
    if (!gRun || !path) return 0;
    Engine& e = gRun->engine();
    if (!e.find(path)) return 0;
    std::optional<Vec2> p = e.services().input->screenPointOf(e, path);
    if (!p) return 0;
    xy[0] = p->x;
    xy[1] = p->y;
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_scene_name() {
    static std::string name;
    name = engine::gRun ? engine::gRun->engine().scenes().activeName() : std::string();
    return name.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int web_is_active(const char* path) {
    if (!engine::gRun || !path) return 0;
    engine::GameObject* o = engine::gRun->engine().find(path);
    return o && o->activeInHierarchy() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int web_pref(const char* key, int fallback) {
    if (!engine::gRun || !key) return fallback;
    return engine::gRun->engine().prefs().getInt(key, fallback);
}

// The close control of the full-screen ad covering the game, if one does.
extern "C" EMSCRIPTEN_KEEPALIVE int web_ad_close_point(float* xy) {
    const engine::AdNetwork* ads = engine::gRun ? engine::gRun->engine().services().find<engine::AdNetwork>() : nullptr;
    if (!ads) return 0;
    for (const auto& o : ads->onScreen())
        if (o.fullScreen) {
            xy[0] = o.close.x + o.close.width / 2;
            xy[1] = o.close.y + o.close.height / 2;
            return 1;
        }
    return 0;
}

// The middle of an object's box collider on the canvas (the tattoo machine's
// grip, as the built-in player takes it).
extern "C" EMSCRIPTEN_KEEPALIVE int web_collider_point(const char* path, float* xy) {
    using namespace engine;
    if (!gRun || !path) return 0;
    Engine& e = gRun->engine();
    GameObject* o = e.find(path);
    BoxCollider2D* collider = o ? o->getComponent<BoxCollider2D>() : nullptr;
    Camera* cam = Camera::main(e);
    if (!collider || !cam || !o->activeInHierarchy()) return 0;
    Box2 box = collider->worldBox();
    Vec2 at = cam->worldToScreen({(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, 0});
    xy[0] = at.x;
    xy[1] = at.y;
    return 1;
}
