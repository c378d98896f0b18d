/*
 * Opens the window back end's shared library when it is first needed and fills a run's hooks with
 * ones that forward to it. The hooks and the lazy picture raster share one LoadedModule, so the
 * library is opened at most once and its result is remembered. Making a window loads it at once,
 * while a run without a window leaves it until a picture has to be rasterised.
 */
#include "platform/runner/backend_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "platform/core/engine.h"
#include "platform/image/picture_raster.h"
#include "platform/render/cached_picture_raster.h"
#include "platform/runner/runner.h"

namespace engine {

std::string backendModulePath(const std::string& name) {
    std::string folder = ".";
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned count. On
    // failure the folder stays ".". An executable /opt/game/studio and the name sdl give
    // /opt/game/tattoo-sdl.so.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string exe(self, size_t(n));
        size_t slash = exe.rfind('/');
        if (slash != std::string::npos) folder = exe.substr(0, slash);
    }
    return folder + "/tattoo-" + name + ".so";
}

namespace {

using AddRunHooks = void (*)(RunHooks&);
using MakePictureRaster = image::PictureRaster* (*)();

// The module's own hooks, filled in once it is loaded. It stays loaded to the
// end of the process: the stage it makes and its hooks are its code.
struct LoadedModule {
    std::string name;
    bool tried = false;
    RunHooks hooks;
    MakePictureRaster makePictureRaster = nullptr;

    // Asks without loading, so onEngineReady can tell the two kinds of run apart and a headless
    // one does not open the library.
    bool loaded() const { return tried && static_cast<bool>(hooks.makeWindow); }
    bool load() {
        // One attempt per process run of these hooks: after a failure later calls return false
        // without printing the message again.
        if (tried) return static_cast<bool>(hooks.makeWindow);
        tried = true;
        std::string path = backendModulePath(name);
        // RTLD_NOW resolves every function here, so a missing one fails this call and not a later
        // one in mid-run.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            std::fprintf(stderr, "tattoo-studio: cannot load the window back end %s: %s\n", path.c_str(), why ? why : "unknown error");
            return false;
        }
        auto add = reinterpret_cast<AddRunHooks>(dlsym(handle, "tattoo_backend_add_run_hooks"));
        if (!add) {
            std::fprintf(stderr, "tattoo-studio: %s is not a window back end of this game (no tattoo_backend_add_run_hooks)\n",
                         path.c_str());
            return false;
        }
        add(hooks);
        // Optional: null when the module has no such entry point, and LazyPictureRaster then uses
        // the base class's rasterise.
        makePictureRaster = reinterpret_cast<MakePictureRaster>(dlsym(handle, "tattoo_backend_make_picture_raster"));
        return static_cast<bool>(hooks.makeWindow);
    }
};

// The module's picture raster, loaded with the module on the first picture.
class LazyPictureRaster final : public image::PictureRaster {
public:
    explicit LazyPictureRaster(std::shared_ptr<LoadedModule> module) : module_(std::move(module)) {}
    bool rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) override {
        // The flag is separate from real_ because a failed attempt leaves real_ null and must not
        // be repeated for each picture.
        if (!real_ && !triedReal_) {
            triedReal_ = true;
            if (module_->load() && module_->makePictureRaster) real_.reset(module_->makePictureRaster());
        }
        if (!real_) return image::PictureRaster::rasterise(fullPath, width, height, out, why);
        return real_->rasterise(fullPath, width, height, out, why);
    }

private:
    std::shared_ptr<LoadedModule> module_;
    std::unique_ptr<image::PictureRaster> real_;
    bool triedReal_ = false;
};

}  // namespace

void addModuleRunHooks(RunHooks& hooks, const std::string& name) {
    auto module = std::make_shared<LoadedModule>();
    module->name = name;
    hooks.makeWindow = [module](Engine& engine, const RunOptions& o) -> std::unique_ptr<FrameStage> {
        if (!module->load()) return nullptr;
        return module->hooks.makeWindow(engine, o);
    };
    // Copied before the hook is replaced; calling hooks.onEngineReady from inside the new one
    // would call itself.
    auto before = hooks.onEngineReady;
    hooks.onEngineReady = [module, before](Engine& engine, const RunOptions& o) {
        if (module->loaded() && module->hooks.onEngineReady)
            module->hooks.onEngineReady(engine, o);
        else
            engine.services().pictures = std::make_unique<LazyPictureRaster>(module);
        // A picture composed before, at that size, comes from the disk without the module's decoders.
        engine.services().pictures =
            std::make_unique<CachedPictureRaster>(std::move(engine.services().pictures), RasterDiskCache::defaultFolder());
        if (before) before(engine, o);
    };
    hooks.showProblem = [module](const std::string& text) {
        if (module->load() && module->hooks.showProblem) module->hooks.showProblem(text);
    };
    // Only offered to runs whose window the module made, so it is loaded by then.
    hooks.screenshot = [module](Engine& engine, const std::string& file, std::string& why) {
        if (!module->load() || !module->hooks.screenshot) {
            why = "this run has no window back end";
            return false;
        }
        return module->hooks.screenshot(engine, file, why);
    };
}

}  // namespace engine
