#pragma once

namespace engine {

struct RunHooks;

// Plugs the SDL window into a run's hooks (makeWindow and screenshot): a
// window unless --headless, an offscreen target with --headless --render.
void addSdlRunHooks(RunHooks& hooks);

}  // namespace engine
