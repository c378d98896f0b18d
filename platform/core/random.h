#pragma once

#include <cstdint>

namespace engine {

// The run's random numbers. Same seed, same numbers, on every machine
// (no standard-library distributions, whose results differ between libraries).
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed) {
        state_ = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        next();
    }
    uint32_t next() {
        // PCG-XSH-RR
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
    // Uniform whole number in [min, max); min when the range is empty.
    int32_t range(int32_t min, int32_t max) {
        if (max <= min) return min;
        uint32_t span = uint32_t(int64_t(max) - int64_t(min));
        uint32_t limit = UINT32_MAX - UINT32_MAX % span;
        uint32_t r;
        do r = next();
        while (r >= limit);
        return int32_t(int64_t(min) + r % span);
    }
    // Uniform float in [min, max].
    float range(float min, float max) { return min + (max - min) * (next() / 4294967295.0f); }

private:
    uint64_t state_ = 0;
};

}  // namespace engine
