#pragma once

namespace engine {

struct RunHooks;

// Plugs the SDL window into a run's hooks (makeWindow and screenshot): a
// window unless --headless, an offscreen target with --headless --render.
void addSdlRunHooks(RunHooks& hooks);

// Blocks of at least this size get a mapping of their own from malloc once a
// window or offscreen target is made (keepLargeBuffersApart), so the memory of
// a raster let go returns to the system.
inline constexpr int kOwnMappingBytes = 256 * 1024;
void keepLargeBuffersApart();

}  // namespace engine
