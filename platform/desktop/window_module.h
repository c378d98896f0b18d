#pragma once

#include <memory>
#include <string>

namespace engine {

class Platform;

// A window back end built as a module beside the executable
// (`tattoo-<name>.so`, e.g. tattoo-sdl.so) rather than linked in, so a headless
// run never loads the window, image, font and sound libraries it pulls in.
// The desktop platform loads it the first time a run asks for a window (or
// --render), or for art as pixels that the raster disk cache does not hold,
// and takes the stage, the screenshot and the picture raster from the
// Platform its entry point makes:
//
//     extern "C" engine::Platform* tattoo_make_window_platform();
//
// A module that cannot be loaded is reported on standard error once; the run
// goes on headless, as when the window itself cannot be made, and composes
// pictures without art.
class WindowModule {
public:
    explicit WindowModule(std::string name) : name_(std::move(name)) {}
    ~WindowModule();
    WindowModule(const WindowModule&) = delete;
    WindowModule& operator=(const WindowModule&) = delete;

    // The module's platform, loaded on the first call; null when there is none.
    Platform* platform();
    bool loaded() const { return platform_ != nullptr; }

private:
    std::string name_;  // empty: this build has no window back end
    bool tried_ = false;
    // The module stays loaded to the end of the process: this and the stages it makes are its code.
    std::unique_ptr<Platform> platform_;
};

// Where the module of that name is looked for: beside the running executable.
std::string windowModulePath(const std::string& name);

}  // namespace engine
