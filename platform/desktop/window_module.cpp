/*
 * Finds the window back end next to the running executable, loads it on first demand and keeps the
 * platform it makes. The outcome of the first attempt, good or bad, stands for every later call.
 */
#include "platform/desktop/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/runner/platform.h"

namespace engine {

std::string windowModulePath(const std::string& name) {
    std::string folder = ".";
    char self[PATH_MAX];
    // readlink adds no terminating zero, so its count gives the string's length. If it fails, the
    // current folder is used.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string exe(self, size_t(n));
        size_t slash = exe.rfind('/');
        if (slash != std::string::npos) folder = exe.substr(0, slash);
    }
    return folder + "/tattoo-" + name + ".so";
}

WindowModule::~WindowModule() = default;

Platform* WindowModule::platform() {
    if (tried_ || name_.empty()) return platform_.get();
    // Set before loading, so a failed load is neither repeated nor reported again.
    tried_ = true;
    std::string path = windowModulePath(name_);
    // RTLD_NOW makes unresolved symbols fail here rather than at some later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        std::fprintf(stderr, "tattoo-studio: cannot load the window back end %s: %s\n", path.c_str(), why ? why : "unknown error");
        return nullptr;
    }
    using MakePlatform = Platform* (*)();
    auto make = reinterpret_cast<MakePlatform>(dlsym(handle, "tattoo_make_window_platform"));
    if (!make) {
        std::fprintf(stderr, "tattoo-studio: %s is not a window back end of this game (no tattoo_make_window_platform)\n", path.c_str());
        return nullptr;
    }
    platform_.reset(make());
    return platform_.get();
}

}  // namespace engine
