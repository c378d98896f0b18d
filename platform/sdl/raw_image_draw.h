#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/render_backend.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Camera;

// Textures for CPU pixel buffers (RawImage, camera overlays) on an SDL back
// end. Each buffer gets one texture; a draw re-sends only the rectangle that
// changed since the texture's version. Textures of buffers that are gone are
// let go at the next draw. One per drawer, and it must go before the back end
// whose renderer made its textures. Other back ends draw nothing here.
class RawImageTextures {
public:
    RawImageTextures() = default;
    ~RawImageTextures();
    RawImageTextures(const RawImageTextures&) = delete;
    RawImageTextures& operator=(const RawImageTextures&) = delete;

    // An interface item: the picture inside the placement, tinted by its colour.
    bool draw(RenderBackend& backend, const RawImage& image, const UiPlacement& place);
    // The live overlays on the camera's object, stretched over its pixel rectangle.
    void drawOverlays(RenderBackend& backend, const Camera& camera);
    // A buffer over four screen corners (lower-left, upper-left, upper-right,
    // lower-right). It clears the buffer's dirty mark once sent. False when
    // nothing could be drawn (see lastError()).
    bool drawBuffer(RenderBackend& backend, const std::shared_ptr<PixelBuffer>& buffer, const Quad& corners, Color tint,
                    bool smooth = true);

    size_t textureCount() const { return entries_.size(); }
    // Bytes sent to textures so far: tests and the benchmark see what a draw re-sent.
    uint64_t uploadedBytes() const { return uploadedBytes_; }
    const std::string& lastError() const { return error_; }

private:
    struct Entry {
        std::weak_ptr<PixelBuffer> buffer;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t version = 0;
    };
    Entry* textureFor(SDL_Renderer* renderer, const std::shared_ptr<PixelBuffer>& buffer);
    void dropExpired();

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<const PixelBuffer*, Entry> entries_;
    uint64_t uploadedBytes_ = 0;
    std::string error_;
};

}  // namespace engine
