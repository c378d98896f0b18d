/*
 * Small value types for points and colours with componentwise arithmetic, plus scalar helpers. The
 * == operators compare components exactly, so rounding can make computed values differ;
 * approximatelyEqual allows a tolerance, for Vec3 only.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Points closer than this count as the same place, as tools and cameras expect
// when they test whether they have arrived.
inline bool approximatelyEqual(Vec3 a, Vec3 b) {
    // Compares squared distance, which saves the square root; the limit is about 0.00001 squared.
    // Points 0.000005 apart give 2.5e-11 and match.
    Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// A t outside 0 to 1 gives an endpoint: from 10 to 20, t = 0.25 returns 12.5 and t = 3 returns 20.
inline float lerpClamped(float a, float b, float t) {
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return a + (b - a) * t;
}

// A NaN fails both comparisons and comes back unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace engine
