#pragma once

#include <string>

namespace engine {

struct RunHooks;

// A window back end built as a module beside the executable
// (`tattoo-<name>.so`, e.g. tattoo-sdl.so) rather than linked in, so a headless
// run never loads the window, image, font and sound libraries it pulls in.
// The module is loaded the first time a run asks for a window (or --render);
// it fills in its own RunHooks from the C entry point
//
//     extern "C" void tattoo_backend_add_run_hooks(engine::RunHooks& hooks);
//
// and these hooks hand over to its makeWindow, screenshot and onEngineReady.
// A run without a window gets a picture raster (Services::pictures) that
// loads the module the first time the game composes a picture the raster disk
// cache does not hold yet (CachedPictureRaster), from
//
//     extern "C" engine::image::PictureRaster* tattoo_backend_make_picture_raster();
//
// A module that cannot be loaded is reported on standard error; the run goes
// on headless, as when the window itself cannot be made, and composes
// pictures without art.
void addModuleRunHooks(RunHooks& hooks, const std::string& name);

// Where the module of that name is looked for: beside the running executable.
std::string backendModulePath(const std::string& name);

}  // namespace engine
