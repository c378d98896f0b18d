#include "platform/sdl/sdl_draw_queue.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/fill_blend.h"

namespace engine {

SdlDrawQueue::SdlDrawQueue(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawQueue::~SdlDrawQueue() {
    if (stretchTexture_) SDL_DestroyTexture(stretchTexture_);
}

void SdlDrawQueue::add(Command c, const PixelRect* clip) {
    c.clipped = clip != nullptr;
    PixelRect target{0, 0, width_, height_};
    if (clip) {
        c.clip = sdlRect(*clip);
        target = intersect(target, *clip);
    }
    c.bounds = intersect(c.bounds, target);
    if (c.bounds.empty()) return;  // nothing of it on the target
    commands_.push_back(c);
}

bool SdlDrawQueue::uses(TextureId id) const {
    return std::any_of(commands_.begin(), commands_.end(), [&](const Command& c) { return c.id == id; });
}

void SdlDrawQueue::flush() {
    if (commands_.empty()) return;
    // From the last draw back: a draw all of whose pixels a later opaque one
    // replaces is not drawn at all (a room over the shop front, a backdrop
    // over the frame's black).
    occlusion_.reset();
    pieces_.clear();
    keep_.assign(commands_.size(), 1);
    for (size_t i = commands_.size(); i-- > 0;) {
        Command& c = commands_[i];
        c.pieceCount = 0;
        switch (occlusion_.look(c.bounds, c.exact, c.covers)) {
            case Occlusion::Seen::Hidden:
                keep_[i] = 0;
                ++drawsHidden_;
                break;
            case Occlusion::Seen::InParts:
                c.firstPiece = uint32_t(pieces_.size());
                c.pieceCount = uint32_t(occlusion_.parts().size());
                pieces_.insert(pieces_.end(), occlusion_.parts().begin(), occlusion_.parts().end());
                break;
            case Occlusion::Seen::Whole: break;
        }
    }
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (!keep_[i]) continue;
        const Command& c = commands_[i];
        if (c.pieceCount == 0) replay(c);
        for (uint32_t k = 0; k < c.pieceCount; ++k) {
            const SDL_Rect part = sdlRect(pieces_[c.firstPiece + k]);
            replay(c, &part);
        }
    }
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void SdlDrawQueue::replay(const Command& c, const SDL_Rect* part) {
    // A part lies inside the draw's own clip (its bounds were clipped).
    const bool clipped = c.clipped || part;
    const SDL_Rect& clip = part ? *part : c.clip;
    if (!clipKnown_ || clipped != appliedClipped_ || (clipped && !SDL_RectEquals(&clip, &appliedClip_))) {
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
        clipKnown_ = true;
        appliedClipped_ = clipped;
        appliedClip_ = clip;
    }
    switch (c.kind) {
        case Command::Kind::Fill:
            if (c.blend == SDL_BLENDMODE_BLEND && blendedFill(c, clipped ? &clip : nullptr)) break;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BlendMode(c.blend));
            SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRectF(renderer_, &c.dst);
            break;
        case Command::Kind::Copy:
            if (c.stretch && stretchedCopy(c, clipped ? &clip : nullptr)) break;
            SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blend));
            SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(c.texture, c.colour.a);
            SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, 0, nullptr, SDL_RendererFlip(c.flip));
            break;
        case Command::Kind::Geometry:
            if (c.texture) {
                SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blend));
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BlendMode(c.blend));
            }
            SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.firstVertex, int(c.vertexCount),
                               c.indexCount ? indices_.data() + c.firstIndex : nullptr, int(c.indexCount));
            break;
    }
}

// A see-through fill (a popup's dimmer over the whole screen) on the software
// renderer's own pixels: SDL blends a fill one pixel at a time through its
// generic macros, about 1.5 ms for 1280x720; blendFill gives the same pixels
// four at a time. SDL's whole pixels and clip.
bool SdlDrawQueue::blendedFill(const Command& c, const SDL_Rect* clip) {
    if (!software_ || SDL_GetRenderTarget(renderer_)) return false;
    SDL_Surface* s = target_;
    if (!s) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        s = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!s || s->format->BytesPerPixel != 4 || s->format->Rmask != 0x00ff0000 || s->format->Gmask != 0x0000ff00 ||
        s->format->Bmask != 0x000000ff)
        return false;
    const bool alpha = s->format->Amask == 0xff000000u;
    if (!alpha && s->format->Amask != 0) return false;
    SDL_Rect r{int(c.dst.x), int(c.dst.y), std::max(int(c.dst.w), 1), std::max(int(c.dst.h), 1)};
    const SDL_Rect whole{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&r, &whole, &r)) return true;
    if (clip && !SDL_IntersectRect(&r, clip, &r)) return true;
    SDL_RenderFlush(renderer_);  // what SDL was asked before comes first
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    blendFill(static_cast<uint32_t*>(s->pixels), size_t(s->pitch), r.x, r.y, r.w, r.h, {c.colour.r, c.colour.g, c.colour.b, c.colour.a},
              alpha);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

// A stretched copy without SDL's temporary surfaces (it makes one of the
// whole drawn size when a stretched picture overhangs the target, and two
// more to blend one): the part of the source that shows is stretched into a
// scratch texture kept for this, then copied one texel per pixel. Where the
// picture overhangs, its part starts on a whole source pixel, so it may sit
// up to half a pixel off where the whole stretch would put it (a picture
// being zoomed; one drawn at a steady size has a raster of its own). False:
// draw it as SDL does.
bool SdlDrawQueue::stretchedCopy(const Command& c, const SDL_Rect* clip) {
    const PixelRect d{int(c.dst.x), int(c.dst.y), int(c.dst.w), int(c.dst.h)};  // SDL's own whole pixels for the copy
    const bool plain = c.colour.r == 255 && c.colour.g == 255 && c.colour.b == 255 && c.colour.a == 255;
    // Opaque, unmodulated and all on the target, SDL stretches straight onto it: no better done here.
    if (c.blend == SDL_BLENDMODE_NONE && plain && contains({0, 0, width_, height_}, d)) return false;
    PixelRect vis = intersect(d, {0, 0, width_, height_});
    if (clip) vis = intersect(vis, pixelRect(*clip));
    if (vis.empty() || d.empty() || c.src.w <= 0 || c.src.h <= 0) return true;  // nothing of it shows
    const double kx = double(c.src.w) / d.w, ky = double(c.src.h) / d.h;        // source pixels a target pixel
    const int sx0 = std::max(0, int(std::floor((vis.x - d.x) * kx))), sx1 = std::min(c.src.w, int(std::ceil((vis.x + vis.w - d.x) * kx)));
    const int sy0 = std::max(0, int(std::floor((vis.y - d.y) * ky))), sy1 = std::min(c.src.h, int(std::ceil((vis.y + vis.h - d.y) * ky)));
    if (sx1 <= sx0 || sy1 <= sy0) return true;
    const SDL_Rect part{c.src.x + sx0, c.src.y + sy0, sx1 - sx0, sy1 - sy0};
    const int x0 = int(std::lround(d.x + sx0 / kx)), y0 = int(std::lround(d.y + sy0 / ky));
    const int w = std::max(1, int(std::lround(d.x + sx1 / kx)) - x0), h = std::max(1, int(std::lround(d.y + sy1 / ky)) - y0);
    if (w > 2 * width_ + 4 || h > 2 * height_ + 4) return false;
    if (!stretchTexture_ || stretchWidth_ < w || stretchHeight_ < h) {
        if (stretchTexture_) SDL_DestroyTexture(stretchTexture_);
        // At once the target's size and a little (a part on screen is at most
        // that, give or take rounding): grown part by part as a zoom showed
        // more of a picture, it was a new texture of up to 4 MB, pages faulted
        // in on the drawing thread, frame after frame of the level's end.
        stretchWidth_ = std::max({w, stretchWidth_, width_ + 4});
        stretchHeight_ = std::max({h, stretchHeight_, height_ + 4});
        stretchTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, stretchWidth_, stretchHeight_);
        if (!stretchTexture_) {
            stretchWidth_ = stretchHeight_ = 0;
            return false;
        }
    }
    if (SDL_SetRenderTarget(renderer_, stretchTexture_) != 0) return false;
    // Inside the scratch texture, in the source's format, unblended: SDL stretches straight into it.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    const SDL_Rect into{0, 0, w, h};
    const int rc = SDL_RenderCopy(renderer_, c.texture, &part, &into);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, clip);
    appliedClipped_ = clip != nullptr;
    if (clip) appliedClip_ = *clip;
    clipKnown_ = true;
    if (rc != 0) return false;
    const SDL_Rect at{x0, y0, w, h};
    SDL_SetTextureBlendMode(stretchTexture_, SDL_BlendMode(c.blend));
    SDL_SetTextureColorMod(stretchTexture_, c.colour.r, c.colour.g, c.colour.b);
    SDL_SetTextureAlphaMod(stretchTexture_, c.colour.a);
    SDL_RenderCopy(renderer_, stretchTexture_, &into, &at);
    // The scratch texture is drawn again by the next stretch: what SDL keeps of this draw goes now.
    SDL_RenderFlush(renderer_);
    return true;
}

}  // namespace engine
