#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/paint/page_config.h"
#include "platform/scene/assets.h"

namespace engine {

// A colouring page as a scene asset ("pages/flowers_0.json"). The studio's
// scene names every page of every design, but a level shows one: a page file
// is only checked to be there when the scene loads, and read and parsed the
// first time config() is asked for (the page is shown). A file that does not
// parse throws from config() every time, with the same message.
class PageAsset {
public:
    std::string file;

    // A page made in memory.
    PageAsset() = default;
    PageAsset(std::string file, paint::PageConfig config) : file(std::move(file)), config_(std::move(config)) {}

    // Throws AssetError (naming the file) when the file cannot be read or parsed.
    const paint::PageConfig& config() const {
        if (!config_) readConfig();
        return *config_;
    }

    static std::shared_ptr<PageAsset> load(const std::string& file, AssetCache& cache, const nlohmann::json& settings);

private:
    void readConfig() const;

    std::string fullPath_;  // the file still to read, for a page loaded from one
    mutable std::optional<paint::PageConfig> config_{paint::PageConfig{}};
    mutable std::string error_;  // why the file could not be read, once it was tried
};
using PageAssetRef = std::shared_ptr<const PageAsset>;

}  // namespace engine
