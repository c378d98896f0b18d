#include "platform/runner/backend_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "platform/core/engine.h"
#include "platform/runner/runner.h"

namespace engine {

std::string backendModulePath(const std::string& name) {
    std::string folder = ".";
    char self[PATH_MAX];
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

// The module's own hooks, filled in once it is loaded. It stays loaded to the
// end of the process: the stage it makes and its hooks are its code.
struct LoadedModule {
    std::string name;
    bool tried = false;
    RunHooks hooks;

    bool load() {
        if (tried) return static_cast<bool>(hooks.makeWindow);
        tried = true;
        std::string path = backendModulePath(name);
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
        return static_cast<bool>(hooks.makeWindow);
    }
};

}  // namespace

void addModuleRunHooks(RunHooks& hooks, const std::string& name) {
    auto module = std::make_shared<LoadedModule>();
    module->name = name;
    hooks.makeWindow = [module](Engine& engine, const RunOptions& o) -> std::unique_ptr<FrameStage> {
        if (!module->load()) return nullptr;
        return module->hooks.makeWindow(engine, o);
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
