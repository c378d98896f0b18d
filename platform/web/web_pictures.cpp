/*
 * Has the browser draw a picture into CPU memory at a requested size, and turns the page's result
 * codes into messages for the caller.
 */
#include "platform/web/web_pictures.h"

#include "platform/web/web_js.h"

namespace engine {

namespace {

class WebPictureRaster final : public image::PictureRaster {
public:
    bool rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) override {
        out = {};
        if (!image::pictureRasterSizeOk(width, height, why)) return false;
        out.width = width;
        out.height = height;
        // The page writes through a bare pointer, so the full width * height * 4 bytes must exist
        // before the call.
        out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
        int r = web_rasterise_picture(fullPath.c_str(), width, height, out.rgba.data());
        if (r == 1) return true;
        // A failure hands back an empty image, not a blank one of the requested size.
        out = {};
        why = r == -1   ? "the browser has not decoded the picture yet"
              : r == -2 ? "the browser cannot decode the picture"
                        : "not a picture of the game's data";
        return false;
    }
};

}  // namespace

std::unique_ptr<image::PictureRaster> makeWebPictureRaster() { return std::make_unique<WebPictureRaster>(); }

}  // namespace engine
