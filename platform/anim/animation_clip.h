#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animation.h"
#include "platform/core/object.h"
#include "platform/scene/assets.h"

namespace engine {

class Log;

// Keyframes on the position, rotation, scale, colour and alpha of an object
// and of objects below it, sampled at a time in seconds. Read from
// data/clips/<name>.json; the format is described in docs/animation.md.
struct AnimationClip {
    enum class Property { Position, Rotation, Scale, Color, Alpha };
    // How a key moves on to the next one.
    enum class Curve { Linear, EaseIn, EaseOut, EaseInOut, Step };

    struct Key {
        float time = 0;
        std::array<float, 4> value{};  // position/scale x y z, rotation in [0], colour r g b a, alpha in [0]
        Curve curve = Curve::Linear;
    };
    struct Track {
        std::string path;  // below the player's object, names separated by '/'; "" is the object itself
        Property property = Property::Position;
        std::vector<Key> keys;  // times strictly growing, at least one
        std::array<float, 4> sample(float t) const;
    };

    std::string file;
    std::string name;  // what Animation.play asks for; the file's stem unless the file names it
    float length = 0;  // seconds; the last key's time unless the file says otherwise
    bool loop = false;
    std::vector<Track> tracks;

    // Throws AssetError naming the file and the place in it.
    static std::shared_ptr<AnimationClip> load(const std::string& file, AssetCache& cache, const nlohmann::json& settings);
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& j, const std::string& file);

    // Clip time for t seconds of playing: wrapped when looping, else held at the end.
    float clipTime(double t) const;
    bool finished(double t) const { return !loop && t >= length; }
    // Sets every track's property at clip time t. Tracks whose object is
    // missing are skipped; reportMissingTargets logs them when a clip starts.
    void apply(GameObject& root, float t) const;
    void reportMissingTargets(GameObject& root, Log& log, const std::string& who) const;
};

}  // namespace engine
