#pragma once

#include <SDL2/SDL_thread.h>

namespace engine {

// SDL keeps a thread's last error (and any other per-thread state) in memory
// it frees only for threads it started itself. Each thread of ours that calls
// SDL calls this as it ends, so nothing of it is left behind: a sound that
// found every channel busy, or a picture that failed to decode, sets an error
// on the thread that asked. Never on the main thread, whose state holds the
// window's drawing context.
inline void releaseSdlThreadState() { SDL_TLSCleanup(); }

}  // namespace engine
