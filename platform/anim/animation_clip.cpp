/*
 * Reads keyframe clips from JSON and plays them onto objects. load() reads the text and fromJson()
 * checks it strictly, throwing an AssetError that names the file and the place of the first
 * problem, so a clip that comes back is complete and its key times grow. During play the caller
 * turns its running time into a time within the clip with clipTime() and passes that to apply(),
 * which samples each track and writes the result to the track's target. Values of all properties
 * travel as four floats, so sampling needs no case per property.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/hex_colour.h"
#include "platform/core/read_file.h"
#include "platform/log/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphic.h"

namespace engine {

namespace {

using nlohmann::json;

// Checks values and words the errors for one file. It holds the file name by reference, so it must
// not outlive that string; fail() does not return, which lets callers go on without an else.
struct Reader {
    const std::string& file;
    [[noreturn]] void fail(const std::string& where, const std::string& what) const { throw AssetError(file + ": " + where + ": " + what); }
    float number(const json& j, const std::string& where) const {
        if (!j.is_number()) fail(where, "expected a number");
        float v = j.get<float>();
        // JSON cannot spell infinity, but a number such as 1e39 is too large for a float and would
        // become one.
        if (!std::isfinite(v)) fail(where, "expected a finite number");
        return v;
    }
};

template <class E, size_t N>
using Names = std::array<std::pair<const char*, E>, N>;

// One of a fixed list of names; a wrong one is told the list.
template <class E, size_t N>
E parseNamed(const json& j, const Reader& r, const std::string& where, const char* what, const Names<E, N>& names) {
    // `last` goes before the final name: with " or " the curves read "linear, easeIn, easeOut,
    // easeInOut or step".
    auto list = [&](const char* last) {
        std::string out;
        for (size_t i = 0; i < N; ++i) out += std::string(i == 0 ? "" : i + 1 == N ? last : ", ") + names[i].first;
        return out;
    };
    if (!j.is_string()) r.fail(where, "expected one of " + list(", "));
    const std::string s = j.get<std::string>();
    for (const auto& [name, value] : names)
        if (s == name) return value;
    r.fail(where, "unknown " + std::string(what) + " \"" + s + "\" (" + list(" or ") + ")");
}

// These names are the file format, and error messages list them in this order.
constexpr Names<AnimationClip::Property, 5> kProperties{{{"position", AnimationClip::Property::Position},
                                                         {"rotation", AnimationClip::Property::Rotation},
                                                         {"scale", AnimationClip::Property::Scale},
                                                         {"color", AnimationClip::Property::Color},
                                                         {"alpha", AnimationClip::Property::Alpha}}};
constexpr Names<AnimationClip::Curve, 5> kCurves{{{"linear", AnimationClip::Curve::Linear},
                                                  {"easeIn", AnimationClip::Curve::EaseIn},
                                                  {"easeOut", AnimationClip::Curve::EaseOut},
                                                  {"easeInOut", AnimationClip::Curve::EaseInOut},
                                                  {"step", AnimationClip::Curve::Step}}};

AnimationClip::Property parseProperty(const json& j, const Reader& r, const std::string& where) {
    return parseNamed(j, r, where, "property", kProperties);
}

AnimationClip::Curve parseCurve(const json& j, const Reader& r, const std::string& where) {
    return parseNamed(j, r, where, "ease", kCurves);
}

// Packs a key's value into four slots: rotation and alpha use the first, position and scale x, y,
// z, colour r, g, b, a. Unused slots are 0 and stay 0 when blended.
std::array<float, 4> parseValue(AnimationClip::Property p, const json& j, const Reader& r, const std::string& where) {
    using P = AnimationClip::Property;
    switch (p) {
        case P::Rotation:
        case P::Alpha: return {r.number(j, where), 0, 0, 0};
        case P::Position:
        case P::Scale: {
            // A single number scales x and y alike and leaves z at 1: 2 becomes (2, 2, 1).
            if (p == P::Scale && j.is_number()) {
                float s = r.number(j, where);
                return {s, s, 1, 0};
            }
            if (!j.is_array() || (j.size() != 2 && j.size() != 3))
                r.fail(where, p == P::Scale ? "expected a number, [x, y] or [x, y, z]" : "expected [x, y] or [x, y, z]");
            // apply() writes z too, so a position given as [x, y] moves the object to local z 0
            // instead of keeping the z it had.
            float z = j.size() == 3 ? r.number(j[2], where + "[2]") : (p == P::Scale ? 1.0f : 0.0f);
            return {r.number(j[0], where + "[0]"), r.number(j[1], where + "[1]"), z, 0};
        }
        case P::Color: {
            if (j.is_string()) {
                const std::optional<Color> c = colorFromHex(j.get<std::string>());
                if (!c) r.fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
                return {c->r, c->g, c->b, c->a};
            }
            if (!j.is_array() || (j.size() != 3 && j.size() != 4)) r.fail(where, "expected a colour: \"#rrggbb\" or [r, g, b, a]");
            return {r.number(j[0], where + "[0]"), r.number(j[1], where + "[1]"), r.number(j[2], where + "[2]"),
                    j.size() == 4 ? r.number(j[3], where + "[3]") : 1.0f};
        }
    }
    return {};
}

// Bends the fraction u (0 to 1) of the way between two keys. Halfway, at 0.5, easeIn gives 0.25,
// easeOut 0.75, and linear and easeInOut 0.5; step stays at 0, which holds the earlier key's
// value.
float shape(AnimationClip::Curve c, float u) {
    using C = AnimationClip::Curve;
    switch (c) {
        case C::Linear: return u;
        case C::EaseIn: return u * u;
        case C::EaseOut: return 1 - (1 - u) * (1 - u);
        case C::EaseInOut: return u * u * (3 - 2 * u);
        case C::Step: return 0;
    }
    return u;
}

// `path` is what gets opened, `shown` is the name used in error messages.
std::string readClipFile(const std::string& path, const std::string& shown) {
    std::string text;
    const FileRead r = engine::readRegularFile(path, text, engine::kMaxSceneFileBytes);
    if (r == FileRead::TooLarge)
        throw AssetError(shown + ": larger than a clip file may be (" + std::to_string(engine::kMaxSceneFileBytes >> 20) + " MB)");
    if (r != FileRead::Ok) throw AssetError(shown + ": cannot open the file");
    return text;
}

// "clips/door.open.json" gives "door.open"; a name whose only dot comes first, such as ".json", is
// kept whole.
std::string stem(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// An empty path means the animated object itself. Callers must be ready for null when no object is
// found.
GameObject* target(GameObject& root, const std::string& path) { return path.empty() ? &root : root.findDescendant(path); }

}  // namespace

// Before the first key and after the last the value is held, not extrapolated; a track with one
// key is therefore constant.
std::array<float, 4> AnimationClip::Track::sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Few keys per track: a linear search is as fast as anything here.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float u = shape(a.curve, (t - a.time) / (b.time - a.time));
    std::array<float, 4> out;
    // Rotation is blended as a plain number, with no shortest way round: from 350 to 10 it passes
    // 180 at the halfway point.
    for (size_t k = 0; k < 4; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * u;
    return out;
}

std::shared_ptr<AnimationClip> AnimationClip::load(const std::string& file, AssetCache& cache, const nlohmann::json&) {
    const std::string text = readClipFile(cache.fullPath(file), file);
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw AssetError(file + ": not valid JSON: " + e.what());
    }
    return fromJson(j, file);
}

// Builds a clip from parsed JSON; `file` serves for messages and the default name. Unknown keys
// are errors, so a misspelt "loop" is reported instead of ignored, while "comment" is accepted and
// not read.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const json& j, const std::string& file) {
    Reader r{file};
    if (!j.is_object()) r.fail("(top)", "expected an object with \"tracks\"");
    for (auto& [key, value] : j.items())
        if (key != "name" && key != "length" && key != "loop" && key != "tracks" && key != "comment") r.fail(key, "unknown key");
    auto clip = std::make_shared<AnimationClip>();
    clip->file = file;
    // Without a "name" the file's stem is the name by which Animation::play() finds the clip.
    clip->name = stem(file);
    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) r.fail("name", "expected a non-empty string");
        clip->name = j["name"].get<std::string>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) r.fail("loop", "expected true or false");
        clip->loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) r.fail("tracks", "expected an array of tracks");
    float lastKey = 0;
    const json& tracks = j["tracks"];
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const std::string tw = "tracks[" + std::to_string(ti) + "]";
        const json& tj = tracks[ti];
        if (!tj.is_object()) r.fail(tw, "expected an object with path, property and keys");
        for (auto& [key, value] : tj.items())
            if (key != "path" && key != "property" && key != "ease" && key != "keys") r.fail(tw + "." + key, "unknown key");
        Track track;
        if (tj.contains("path")) {
            if (!tj["path"].is_string()) r.fail(tw + ".path", "expected a string");
            track.path = tj["path"].get<std::string>();
        }
        if (!tj.contains("property")) r.fail(tw + ".property", "every track names its property");
        // Must come before the keys, since the property decides which shape of value each key may
        // have.
        track.property = parseProperty(tj["property"], r, tw + ".property");
        // The track's ease is the default for its keys. A key's ease shapes the stretch from that
        // key to the next, so on the last key it has no effect.
        Curve trackCurve = tj.contains("ease") ? parseCurve(tj["ease"], r, tw + ".ease") : Curve::Linear;
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
            r.fail(tw + ".keys", "expected a non-empty array of keys");
        const json& keys = tj["keys"];
        for (size_t ki = 0; ki < keys.size(); ++ki) {
            const std::string kw = tw + ".keys[" + std::to_string(ki) + "]";
            const json& kj = keys[ki];
            if (!kj.is_object() || !kj.contains("time") || !kj.contains("value")) r.fail(kw, "expected {\"time\": ..., \"value\": ...}");
            for (auto& [key, value] : kj.items())
                if (key != "time" && key != "value" && key != "ease") r.fail(kw + "." + key, "unknown key");
            Key k;
            k.time = r.number(kj["time"], kw + ".time");
            if (k.time < 0) r.fail(kw + ".time", "times start at 0");
            // Equal times are refused as well: sample() divides by the gap between neighbouring
            // keys.
            if (!track.keys.empty() && k.time <= track.keys.back().time) r.fail(kw + ".time", "key times must grow from key to key");
            k.value = parseValue(track.property, kj["value"], r, kw + ".value");
            k.curve = kj.contains("ease") ? parseCurve(kj["ease"], r, kw + ".ease") : trackCurve;
            track.keys.push_back(k);
        }
        lastKey = std::max(lastKey, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    // By default the clip ends with the latest key of any track. A given length may be longer,
    // holding the last values (keys up to 1.5 and length 2 hold for 0.5), or shorter, so that
    // later keys are not reached.
    clip->length = lastKey;
    if (j.contains("length")) {
        float len = r.number(j["length"], "length");
        if (len < 0) r.fail("length", "expected a length of 0 or more");
        clip->length = len;
    }
    return clip;
}

// Maps time since the start to time within the clip. With length 2, t = 5 gives 1 when looping and
// 2 when not; exactly at t = 2 a loop is already back at 0.
float AnimationClip::clipTime(double t) const {
    if (t <= 0) return 0;
    if (loop) {
        // fmod by zero would give NaN, which would then spread into the sampled values.
        if (length <= 0) return 0;
        return float(std::fmod(t, double(length)));
    }
    return float(std::min(t, double(length)));
}

// Tracks are written in file order, so of two tracks on the same property and object the later one
// wins. A color track also writes alpha, so an alpha track has to follow it to have an effect.
void AnimationClip::apply(GameObject& root, float t) const {
    for (const Track& track : tracks) {
        // Looked up anew on each call, so no pointer is kept to an object that may be gone by the
        // next frame. A missing target is skipped silently here, since this runs every frame of
        // play; reportMissingTargets() does the logging.
        GameObject* o = target(root, track.path);
        if (!o) continue;
        const std::array<float, 4> v = track.sample(t);
        switch (track.property) {
            case Property::Position: o->transform.localPosition = {v[0], v[1], v[2]}; break;
            case Property::Rotation: o->transform.localRotation = v[0]; break;
            case Property::Scale: o->transform.localScale = {v[0], v[1], v[2]}; break;
            case Property::Color:
            case Property::Alpha:
                // Tints every Graphic and SpriteRenderer on the target itself; its children need
                // tracks of their own.
                for (auto& c : o->components()) {
                    Color* colour = nullptr;
                    if (auto* g = dynamic_cast<Graphic*>(c.get())) colour = &g->color;
                    if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) colour = &s->color;
                    if (!colour) continue;
                    if (track.property == Property::Alpha)
                        colour->a = v[0];
                    else
                        *colour = {v[0], v[1], v[2], v[3]};
                }
                break;
        }
    }
}

// Logs one error for each track without a target and changes nothing. Animation::play() calls it
// once per start, which keeps the log from filling up frame by frame.
void AnimationClip::reportMissingTargets(GameObject& root, Log& log, const std::string& who) const {
    for (const Track& track : tracks)
        if (!target(root, track.path))
            log.error("scene data: \"" + root.path() + "\": " + who + " clip \"" + name + "\" (" + file + "): no object \"" + track.path +
                      "\" below it");
}

}  // namespace engine
