#include "platform/time/frame_clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

double FrameClock::next() {
    if (!started_) {
        started_ = true;
        lastFrame_ = deadline_ = Clock::now();
        return 0;
    }
    double dt = 1.0 / fps_;
    if (paced_) {
        Clock::time_point now = Clock::now();
        deadline_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
        if (now - deadline_ > std::chrono::milliseconds(250)) deadline_ = now;  // too far behind to catch up
        std::this_thread::sleep_until(deadline_);
    }
    // A measured step runs from one frame's start to the next, sleep included.
    Clock::time_point now = Clock::now();
    if (measured_) dt = std::clamp(std::chrono::duration<double>(now - lastFrame_).count(), 0.0, 0.25);
    lastFrame_ = now;
    return dt;
}

double FrameClock::given(double realSeconds) {
    if (!started_) {
        started_ = true;
        return 0;
    }
    return std::isfinite(realSeconds) ? std::clamp(realSeconds, 0.0, 0.25) : 0.0;
}

}  // namespace engine
