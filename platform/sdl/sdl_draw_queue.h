#pragma once

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <vector>

#include "platform/render/occlusion.h"
#include "platform/render/render_backend.h"

namespace engine {

inline PixelRect pixelRect(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
inline SDL_Rect sdlRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// A frame's draws on an SDL renderer, kept until the frame (or a read of its
// pixels, or a change to a texture drawn earlier) needs them, so that what a
// later opaque draw covers is never drawn (Occlusion). On the software
// renderer it also draws see-through fills and stretched copies itself,
// where SDL's own way is slow.
class SdlDrawQueue {
public:
    // One draw.
    struct Command {
        enum class Kind : uint8_t { Fill, Copy, Geometry } kind = Kind::Fill;
        int blend = 0;       // SDL_BlendMode
        SDL_Color colour{};  // fill colour, or the copy's colour and alpha modulation
        bool clipped = false;
        SDL_Rect clip{};  // SDL pixels, when clipped
        SDL_Texture* texture = nullptr;
        TextureId id = 0;  // the slot the texture is, or was made from (0: none)
        SDL_Rect src{};
        SDL_FRect dst{};
        int flip = 0;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        PixelRect bounds{};   // the pixels it may touch, clipped
        bool covers = false;  // every pixel of `bounds` ends opaque and owes nothing to what was below
        bool exact =
            false;  // a copy one texel per pixel: any part of it can be drawn alone (SDL fills a whole rectangle faster than its parts)
        bool stretch = false;                     // drawn by stretchedCopy
        uint32_t firstPiece = 0, pieceCount = 0;  // flush's: drawn only in these parts of bounds (0: all)
    };

    // `target`: the surface a software renderer draws into (null: the window's).
    SdlDrawQueue(SDL_Renderer* renderer, SDL_Surface* target);
    ~SdlDrawQueue();
    SdlDrawQueue(const SdlDrawQueue&) = delete;
    SdlDrawQueue& operator=(const SdlDrawQueue&) = delete;

    // The target's size in pixels, for the frame to come.
    void setSize(int width, int height) { width_ = width, height_ = height; }
    // Keeps a draw, clipped to `clip` (SDL pixels; null: none) and the target; one that shows nothing is dropped.
    void add(Command c, const PixelRect* clip);
    // Where geometry draws keep their vertices and indices until the flush.
    std::vector<SDL_Vertex>& vertices() { return vertices_; }
    std::vector<int>& indices() { return indices_; }
    // Whether a kept draw uses the slot `id`.
    bool uses(TextureId id) const;
    // Draws what is kept, leaving out what later opaque draws hide.
    void flush();
    // Something else set SDL's clip or target: set it again before the next draw.
    void forgetClip() { clipKnown_ = false; }
    // Draws left out so far because later opaque ones covered them.
    uint64_t drawsHidden() const { return drawsHidden_; }

private:
    void replay(const Command& c, const SDL_Rect* part = nullptr);
    bool stretchedCopy(const Command& c, const SDL_Rect* clip);
    bool blendedFill(const Command& c, const SDL_Rect* clip);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    bool software_ = false;  // SDL's software renderer: blits on the CPU
    int width_ = 0, height_ = 0;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Occlusion occlusion_;
    std::vector<char> keep_;
    std::vector<PixelRect> pieces_;
    SDL_Texture* stretchTexture_ = nullptr;  // stretchedCopy's
    int stretchWidth_ = 0, stretchHeight_ = 0;
    bool clipKnown_ = false;  // whether SDL's clip is appliedClipped_ / appliedClip_
    bool appliedClipped_ = false;
    SDL_Rect appliedClip_{};
    uint64_t drawsHidden_ = 0;
};

}  // namespace engine
