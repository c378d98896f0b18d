/*
 * Checks that a page file opens when its asset is loaded, and leaves reading and parsing to the
 * first config() call, which goes through readConfig().
 */
#include "platform/paint/page_asset.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

std::shared_ptr<PageAsset> PageAsset::load(const std::string& file, AssetCache& cache, const nlohmann::json&) {
    auto a = std::make_shared<PageAsset>();
    a->file = file;
    a->fullPath_ = cache.fullPath(file);
    // A missing page is still the scene's error, found when it loads.
    const int fd = ::open(a->fullPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw AssetError(a->fullPath_ + ": cannot open file");
    ::close(fd);
    // A new asset starts with an empty page config, so without this reset config() would return
    // that and the file would go unread.
    a->config_.reset();
    return a;
}

void PageAsset::readConfig() const {
    if (error_.empty()) {
        try {
            config_ = paint::loadPageConfig(fullPath_);
            return;
        } catch (const std::exception& e) {
            error_ = e.what();
        }
    }
    throw AssetError(error_);
}

}  // namespace engine
