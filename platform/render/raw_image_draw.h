#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/render_backend.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"

namespace engine {

class Camera;

// Textures for CPU pixel buffers (RawImage, camera overlays), on any back
// end. Each buffer gets one texture; a draw re-sends only the rectangle that
// changed since the texture's version. Textures of buffers that are gone are
// let go at the next draw. It must go before the back end its textures live in.
class RawImageTextures {
public:
    explicit RawImageTextures(RenderBackend& backend) : backend_(backend) {}
    ~RawImageTextures();
    RawImageTextures(const RawImageTextures&) = delete;
    RawImageTextures& operator=(const RawImageTextures&) = delete;

    // An interface item: the picture inside the placement, tinted by its colour.
    bool draw(const RawImage& image, const UiPlacement& place);
    // The live overlays on the camera's object, stretched over its pixel rectangle.
    void drawOverlays(const Camera& camera);
    // A buffer over four screen corners (lower-left, upper-left, upper-right,
    // lower-right). It clears the buffer's dirty mark once sent. False when
    // nothing could be drawn (see lastError()).
    bool drawBuffer(const std::shared_ptr<PixelBuffer>& buffer, const Quad& corners, Color tint,
                    TextureFilter filter = TextureFilter::Linear);

    size_t textureCount() const { return entries_.size(); }
    // Bytes sent to textures so far: tests and the benchmark see what a draw re-sent.
    uint64_t uploadedBytes() const { return uploadedBytes_; }
    const std::string& lastError() const { return error_; }

private:
    struct Entry {
        std::weak_ptr<PixelBuffer> buffer;
        TextureId texture = 0;
        int width = 0, height = 0;
        TextureFilter filter = TextureFilter::Linear;
        uint64_t version = 0;
    };
    Entry* textureFor(const std::shared_ptr<PixelBuffer>& buffer, TextureFilter filter);
    void dropExpired();

    RenderBackend& backend_;
    std::unordered_map<const PixelBuffer*, Entry> entries_;
    uint64_t uploadedBytes_ = 0;
    std::string error_;
};

}  // namespace engine
