#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace engine {

// Loads each asset file once. Assets are immutable once loaded and shared.
class AssetCache {
public:
    explicit AssetCache(std::string dataRoot = {}) : root_(std::move(dataRoot)) {}
    void setRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }
    std::string fullPath(const std::string& relative) const;

    // key: the file plus any settings that change the loaded asset.
    template <class A>
    std::shared_ptr<const A> get(const std::string& file, const nlohmann::json& settings = noSettings()) {
        std::string key = keyOf(typeid(A).name(), file, settings);
        auto it = cache_.find(key);
        if (it != cache_.end()) return std::static_pointer_cast<const A>(it->second);
        std::shared_ptr<A> loaded = A::load(file, *this, settings);
        cache_[key] = loaded;
        return loaded;
    }
    size_t size() const { return cache_.size(); }
    // A null value: no settings.
    static const nlohmann::json& noSettings();

private:
    static std::string keyOf(const char* type, const std::string& file, const nlohmann::json& settings);
    std::string root_;
    std::map<std::string, std::shared_ptr<const void>> cache_;
};

// Thrown by asset loaders: the message names the file.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture. Its native size is the file's own pixel size (SVG width and
// height attributes, PNG header); drawing back ends load the pixels themselves.
struct Sprite {
    std::string file;  // relative to the data folder
    std::string fullPath;
    int width = 0, height = 0;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    // Optional solid colour sprites made in code ("white" squares for plain images).
    bool generated = false;

    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    static std::shared_ptr<Sprite> load(const std::string& file, AssetCache& cache, const nlohmann::json& settings);
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Reads the pixel size of a PNG or SVG file; throws AssetError.
void readPictureSize(const std::string& fullPath, int& width, int& height);

// A sound. Its length comes from the file (WAV header, or OGG granule count),
// so is-playing follows the clip's real length even without a sound device.
struct AudioClip {
    std::string file;
    std::string fullPath;
    double length = 0;  // seconds
    static std::shared_ptr<AudioClip> load(const std::string& file, AssetCache& cache, const nlohmann::json& settings);
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

template <class A>
concept CachedAsset = requires(const std::string& f, AssetCache& c, const nlohmann::json& s) {
    { A::load(f, c, s) } -> std::convertible_to<std::shared_ptr<A>>;
};

// Asset fields: "sprites/studio/door.svg", or {"file": "...", ...settings}.
// Reads the file and its settings and calls load with them, naming the field
// in a load's error; false, without a call, for null.
bool readAssetField(const nlohmann::json& j, LoadContext& ctx, const std::string& where,
                    const std::function<void(const std::string& file, const nlohmann::json& settings)>& load);

template <CachedAsset A>
struct FieldCodec<std::shared_ptr<const A>> {
    static void read(const nlohmann::json& j, std::shared_ptr<const A>& out, LoadContext& ctx, const std::string& where) {
        bool named = readAssetField(j, ctx, where, [&out, &ctx](const std::string& file, const nlohmann::json& settings) {
            out = ctx.assets().get<A>(file, settings);
        });
        if (!named) out = nullptr;
    }
};

}  // namespace engine
