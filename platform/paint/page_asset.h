/*
 * Reads a colouring page's config from the full path the asset cache gives for its file, and
 * shares it as const through PageAssetRef.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/paint/page_config.h"
#include "platform/scene/assets.h"

namespace engine {

// A colouring page as a scene asset ("pages/flowers_0.json").
struct PageAsset {
    std::string file;
    paint::PageConfig config;
    static std::shared_ptr<PageAsset> load(const std::string& file, AssetCache& cache, const nlohmann::json& settings) {
        auto a = std::make_shared<PageAsset>();
        a->file = file;
        try {
            a->config = paint::loadPageConfig(cache.fullPath(file));
        } catch (const std::exception& e) {
            // Exceptions derived from std::exception leave as AssetError, keeping only their text.
            throw AssetError(e.what());
        }
        return a;
    }
};
using PageAssetRef = std::shared_ptr<const PageAsset>;

}  // namespace engine
