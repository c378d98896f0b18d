#pragma once

#include <chrono>

namespace engine {

// The real step of each frame of a run. Exactly 1/fps by default, so headless
// and scripted runs are deterministic; `paced` keeps to the wall clock (a run
// nobody scripted sleeps until each frame is due, and gives up catching up
// when a quarter second behind); `measured` steps by the wall-clock time from
// one frame's start to the next (a window without a script), at most 0.25 s.
class FrameClock {
public:
    struct Options {
        int fps = 60;
        bool paced = false;
        bool measured = false;
    };
    explicit FrameClock(Options o) : fps_(o.fps > 0 ? o.fps : 60), paced_(o.paced), measured_(o.measured) {}

    int fps() const { return fps_; }
    void setFps(int fps) { fps_ = fps > 0 ? fps : fps_; }

    // The real step of the next frame, after waiting for its time when paced;
    // the first frame (start-up, at time 0) has a step of 0.
    double next();
    // The real step of the next frame when the caller keeps the time (a
    // browser's animation frames): `realSeconds` since the last one, bounded
    // as a measured step is; the first frame's is 0 all the same.
    double given(double realSeconds);

private:
    using Clock = std::chrono::steady_clock;
    int fps_;
    bool paced_;
    bool measured_;
    bool started_ = false;
    Clock::time_point lastFrame_, deadline_;
};

}  // namespace engine
