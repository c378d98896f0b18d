#pragma once

namespace engine {

// Plugs the SDL window into the runner (runHooks(): makeWindow and
// screenshot): a window unless --headless, an offscreen target with
// --headless --render. Call before runMain.
void installSdlRunHooks();

}  // namespace engine
