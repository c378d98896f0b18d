#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/paint/colour.h"
#include "platform/paint/history.h"
#include "platform/paint/page_config.h"
#include "platform/paint/rect.h"

namespace engine::image {
class PngCodec;
}

namespace engine::paint {

// The colouring canvas: what the player painted (an RGBA layer that starts as
// the background colour), the black outline drawn over it, and the regions the
// outline encloses (4-connected areas of non-outline pixels, labelled once at
// load). Fills and brush strokes never cross the outline, and every change is
// undoable. A Page knows nothing about drawing or input; a drawer polls
// dirtyRect() and uploads compositeRect() of what changed.
class Page {
public:
    // outlineMask: width * height bytes, non-zero = outline.
    // Throws std::invalid_argument for a bad size or a mask of the wrong length.
    static Page fromOutline(int width, int height, std::vector<std::uint8_t> outlineMask, Rgba background, HistoryLimits limits = {});
    static Page fromConfig(const PageConfig& config, HistoryLimits limits = {});
    // Throws PageConfigError naming the file and the problem.
    static Page load(const std::string& path, HistoryLimits limits = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba background() const { return unpackRgba(background_); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Regions are numbered 1..regionCount() in scan order; 0 is the outline
    // and anything off the page.
    std::uint32_t regionAt(int x, int y) const { return contains(x, y) ? labels_[index(x, y)] : 0; }
    // Every pixel's region, row by row (width() a row): for passes over the whole page.
    std::span<const std::uint32_t> regionLabels() const { return labels_; }
    std::size_t regionCount() const { return regionPixels_.size() - 1; }
    std::size_t regionPixelCount(std::uint32_t region) const;
    Rect regionBounds(std::uint32_t region) const;
    bool isOutline(int x, int y) const { return contains(x, y) && outline_[index(x, y)] != 0; }

    // colourAt: the paint layer alone (unpainted paper reads as the
    // background); pixelAt: what the player sees, outline on top. Both throw
    // std::out_of_range off the page.
    Rgba colourAt(int x, int y) const;
    Rgba pixelAt(int x, int y) const;
    // Unpainted paper, which the eraser brings back, is told apart from ink of
    // the background's colour: white ink on white paper is still ink.
    bool isPaper(int x, int y) const { return contains(x, y) && colour_[index(x, y)] == paper_; }
    // The paint layer as packed Rgba words (see packRgba), row by row; paper
    // is the word paperWord() (the background colour, fully transparent).
    std::span<const std::uint32_t> paintLayer() const { return colour_; }
    std::uint32_t paperWord() const { return paper_; }

    // Tap-to-fill: recolours the whole region under (x, y). Returns false when
    // nothing changed: a tap on the outline or off the page, or a region that
    // already has that colour everywhere (no history step then either).
    bool fill(int x, int y, Rgba colour);

    // Brush: discs of `radius` along the dragged path, over every region it
    // passes (the outline stays on top, unpainted). Coordinates are continuous
    // page pixels; pixel (i, j) covers [i, i+1) x [j, j+1). beginStroke
    // returns false (and the stroke paints nothing) when it starts off the
    // page, or for a radius that isn't a positive number; a start on the
    // outline is fine. strokeTo returns whether any pixel changed; endStroke
    // whether the stroke became a history step.
    bool beginStroke(float x, float y, Rgba colour, float radius);
    bool beginErase(float x, float y, float radius) { return beginStrokeWord(x, y, paper_, radius); }
    bool strokeTo(float x, float y);
    bool endStroke();
    bool stroking() const { return stroking_; }

    // A stroke in progress is ended first, so it undoes as one step.
    bool undo();
    bool redo();
    bool canUndo() const { return history_.undoCount() > 0 || (stroking_ && !strokeChanges_.empty()); }
    bool canRedo() const { return history_.redoCount() > 0 && !(stroking_ && !strokeChanges_.empty()); }
    std::size_t undoSteps() const { return history_.undoCount(); }
    std::size_t redoSteps() const { return history_.redoCount(); }
    std::size_t historyBytes() const { return history_.bytes(); }
    const HistoryLimits& historyLimits() const { return history_.limits(); }
    void setHistoryLimits(HistoryLimits limits) { history_.setLimits(limits); }
    void clearHistory() { history_.clear(); }

    // Union of everything changed since the last takeDirtyRect(); the whole
    // page right after loading, so the first upload sends it all.
    Rect dirtyRect() const { return dirty_; }
    Rect takeDirtyRect();
    void markAllDirty() { dirty_ = {0, 0, width_, height_}; }

    // Writes the visible pixels of `area` as RGBA8 rows to dst, `dstStride`
    // bytes apart (dst is the area's top-left pixel). Throws
    // std::invalid_argument when the area is empty or leaves the page.
    void compositeRect(const Rect& area, std::uint8_t* dst, std::size_t dstStride) const;
    std::vector<std::uint8_t> composite() const;

    bool savePng(const image::PngCodec& png, const std::string& path, std::string* error = nullptr) const;

private:
    struct Span {
        std::uint32_t start;  // page index of the first pixel
        std::uint32_t length;
    };

    Page(int width, int height, std::vector<std::uint8_t> outline, Rgba background, HistoryLimits limits);
    void labelRegions();

    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    std::span<const Span> regionSpans(std::uint32_t region) const {
        return std::span<const Span>(spans_).subspan(regionFirstSpan_[region], regionFirstSpan_[region + 1] - regionFirstSpan_[region]);
    }
    bool beginStrokeWord(float x, float y, std::uint32_t colour, float radius);
    std::uint32_t visible(std::uint32_t word) const { return word == paper_ ? background_ : word; }
    void paintRegion(std::uint32_t region, std::uint32_t colour);
    void restoreFill(const detail::Step& step);
    void paintSegment(double ax, double ay, double bx, double by, bool& changed);
    void apply(const detail::Step& step, bool forward);

    int width_ = 0;
    int height_ = 0;
    std::uint32_t background_ = 0;
    std::uint32_t paper_ = 0;  // what unpainted pixels hold
    std::vector<std::uint32_t> colour_;
    std::vector<std::uint8_t> outline_;
    std::vector<std::uint32_t> labels_;

    // Per region (index 0 unused): its spans in scan order are
    // spans_[regionFirstSpan_[r] .. regionFirstSpan_[r + 1]).
    std::vector<Span> spans_;
    std::vector<std::uint32_t> regionFirstSpan_;
    std::vector<std::uint32_t> regionPixels_;
    std::vector<Rect> regionBounds_;
    // Whether every pixel of a region is known to be regionColour_; lets fills
    // skip reading the region and record their undo as one colour.
    std::vector<std::uint8_t> regionUniform_;
    std::vector<std::uint32_t> regionColour_;

    detail::History history_;
    Rect dirty_;

    // A region a stroke reached, as it was before the stroke.
    struct Touched {
        std::uint32_t region;
        bool wasUniform;
        std::uint32_t oldColour;
    };
    void touchRegion(std::uint32_t region);
    void markStrokeRegionsMixed(const detail::Step& step);

    bool stroking_ = false;
    std::uint32_t strokeColour_ = 0;
    double strokeRadius_ = 0;
    double lastX_ = 0;
    double lastY_ = 0;
    std::vector<Touched> strokeRegions_;
    Rect strokeBounds_;
    std::vector<std::uint64_t> strokeChanges_;  // (page index << 32) | old colour
};

}  // namespace engine::paint
