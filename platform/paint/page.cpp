/*
 * Keeps a colouring page as flat arrays indexed by y * width + x: packed paint words, an outline
 * mask and a region number per pixel. Construction labels the regions once, and from then on fills
 * write a region's stored spans while strokes write the pixels under the brush, both skipping
 * region 0. Each change goes through the same bookkeeping: old colours into a history step, the
 * region's uniform flag and colour, and the dirty rectangle. Undo and redo take a step from the
 * history and replay it through apply(). An open stroke is closed before another edit is recorded
 * or undone, which keeps history in painting order.
 */
#include "platform/paint/page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/image/png.h"
#include "platform/paint/raster.h"

namespace engine::paint {

namespace {

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Path halving: each visited entry is pointed at its grandparent on the way up, so later lookups
// of the same chain get shorter. A root is an entry that is its own parent.
std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Region fills are the hot path of a tap. Copying a 64-byte block of the
// colour compiles to wide vector stores on every target, where a plain
// std::fill_n of 32-bit words is left scalar at -O2.
void fillWords(std::uint32_t* p, std::size_t n, std::uint32_t colour) {
    std::uint32_t block[16];
    for (std::uint32_t& word : block) word = colour;
    // With n = 37 this copies two blocks of 16 words and leaves 5 for the loop below. A zero
    // length writes nothing.
    for (; n >= 16; n -= 16, p += 16) std::memcpy(p, block, sizeof block);
    for (; n > 0; --n) *p++ = colour;
}

}  // namespace

Page Page::fromOutline(int width, int height, std::vector<std::uint8_t> outlineMask, Rgba background, HistoryLimits limits) {
    // The range check comes before the sizes are cast to size_t, where a negative side would turn
    // into a huge number.
    if (width < 1 || height < 1 || width > kMaxPageSide || height > kMaxPageSide) {
        throw std::invalid_argument("Page: size " + sizeText(width, height) + " out of range (1.." + std::to_string(kMaxPageSide) +
                                    " per side)");
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The paint layer and labels take their size from the mask, so a wrong length here would make
    // later index() lookups run past them.
    if (outlineMask.size() != expected) {
        throw std::invalid_argument("Page: outline mask has " + std::to_string(outlineMask.size()) + " bytes, expected " +
                                    std::to_string(expected) + " for " + sizeText(width, height));
    }
    return Page(width, height, std::move(outlineMask), background, limits);
}

// Going through fromOutline() puts the rasterised mask through the same size and length checks as
// a mask supplied by a caller.
Page Page::fromConfig(const PageConfig& config, HistoryLimits limits) {
    return fromOutline(config.width, config.height, rasteriseOutline(config), config.background, limits);
}

Page Page::load(const std::string& path, HistoryLimits limits) { return fromConfig(loadPageConfig(path), limits); }

// Members initialise in the order the class declares them, not the order listed here. paper_ has
// to be ready before colour_ is filled with it, and colour_ must read outline.size() before
// outline_ moves the vector away, so keep that declaration order in the header.
Page::Page(int width, int height, std::vector<std::uint8_t> outline, Rgba background, HistoryLimits limits)
    : width_(width), height_(height), background_(packRgba(background)), paper_(packRgba({background.r, background.g, background.b, 0})),
      colour_(outline.size(), paper_), outline_(std::move(outline)), history_(limits), dirty_{0, 0, width, height} {
    labelRegions();
}

// Scanline labelling: every row's runs of non-outline pixels are joined with
// the runs above that share a column (4-connectivity: touching corners do not
// join), then numbered in scan order. Each region keeps its runs, so a fill
// writes whole runs and never looks at another region's pixels.
void Page::labelRegions() {
    const auto w = static_cast<std::uint32_t>(width_);
    std::vector<Span> runs;
    // Row y owns runs rowFirst[y] up to, but not including, rowFirst[y + 1]. The extra entry
    // closes the last row, and a row that is all outline gets two equal values.
    std::vector<std::uint32_t> rowFirst(static_cast<std::size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowFirst[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(runs.size());
        const std::uint8_t* row = outline_.data() + index(0, y);
        std::uint32_t x = 0;
        while (x < w) {
            while (x < w && row[x] != 0) ++x;
            const std::uint32_t start = x;
            while (x < w && row[x] == 0) ++x;
            // A row that ends in outline leaves the scan with x equal to start, and without this
            // test it would add an empty run.
            if (x > start) runs.push_back({static_cast<std::uint32_t>(index(0, y)) + start, x - start});
        }
    }
    rowFirst[static_cast<std::size_t>(height_)] = static_cast<std::uint32_t>(runs.size());

    std::vector<std::uint32_t> parent(runs.size());
    for (std::uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    for (int y = 1; y < height_; ++y) {
        std::uint32_t i = rowFirst[static_cast<std::size_t>(y) - 1];
        std::uint32_t j = rowFirst[static_cast<std::size_t>(y)];
        const std::uint32_t iEnd = j;
        const std::uint32_t jEnd = rowFirst[static_cast<std::size_t>(y) + 1];
        const std::uint32_t above = static_cast<std::uint32_t>(index(0, y - 1));
        const std::uint32_t here = static_cast<std::uint32_t>(index(0, y));
        // Both rows' runs are sorted by column, so one pass with two cursors finds every
        // overlapping pair.
        while (i < iEnd && j < jEnd) {
            const std::uint32_t a0 = runs[i].start - above;
            const std::uint32_t a1 = a0 + runs[i].length;
            const std::uint32_t b0 = runs[j].start - here;
            const std::uint32_t b1 = b0 + runs[j].length;
            // Ends are exclusive: runs [0, 3) above and [3, 5) here fail because 3 < 3 is false,
            // which is what keeps diagonal neighbours apart.
            if (a0 < b1 && b0 < a1) {
                const std::uint32_t ra = findRoot(parent, i);
                const std::uint32_t rb = findRoot(parent, j);
                // Link to the earlier run so a root is always its region's first run.
                if (ra < rb)
                    parent[rb] = ra;
                else if (rb < ra)
                    parent[ra] = rb;
            }
            // The run that ends first cannot reach anything further right in the other row, so it
            // is finished. The longer one stays, since it may join several runs.
            if (a1 <= b1)
                ++i;
            else
                ++j;
        }
    }

    std::vector<std::uint32_t> runLabel(runs.size(), 0);
    std::uint32_t regions = 0;
    for (std::uint32_t i = 0; i < runs.size(); ++i) {
        const std::uint32_t root = findRoot(parent, i);
        // A root is the earliest run of its region, so its label is already set when a later run
        // asks for it. That same order numbers regions from 1 in scan order.
        runLabel[i] = root == i ? ++regions : runLabel[root];
    }

    // Counting sort of runs by label. Counts are stored one slot late so that the running sum
    // turns them into start offsets: labels 1, 2, 1 give 0, 0, 2, 1 and then 0, 0, 2, 3, so region
    // 1 owns spans [0, 2) and region 2 owns [2, 3).
    regionFirstSpan_.assign(static_cast<std::size_t>(regions) + 2, 0);
    for (std::uint32_t label : runLabel) ++regionFirstSpan_[label + 1];
    for (std::size_t r = 1; r < regionFirstSpan_.size(); ++r) regionFirstSpan_[r] += regionFirstSpan_[r - 1];
    spans_.resize(runs.size());
    regionPixels_.assign(static_cast<std::size_t>(regions) + 1, 0);
    regionBounds_.assign(static_cast<std::size_t>(regions) + 1, Rect{});
    labels_.assign(outline_.size(), 0);
    // Write cursors, one per region, copied so that regionFirstSpan_ keeps the starts. Runs are
    // visited in scan order, so each region's spans stay in scan order too, which the undo
    // positions of fills depend on.
    std::vector<std::uint32_t> next(regionFirstSpan_.begin(), regionFirstSpan_.end() - 1);
    for (std::uint32_t i = 0; i < runs.size(); ++i) {
        const std::uint32_t label = runLabel[i];
        const Span run = runs[i];
        spans_[next[label]++] = run;
        regionPixels_[label] += run.length;
        const int y = static_cast<int>(run.start / w);
        const int x = static_cast<int>(run.start % w);
        regionBounds_[label] = regionBounds_[label].united({x, y, static_cast<int>(run.length), 1});
        std::fill_n(labels_.begin() + run.start, run.length, label);
    }
    // Holds from the start because the constructor filled colour_ with paper_, so the first fill
    // of a region needs no pixel reads.
    regionUniform_.assign(static_cast<std::size_t>(regions) + 1, 1);
    regionColour_.assign(static_cast<std::size_t>(regions) + 1, paper_);
}

std::size_t Page::regionPixelCount(std::uint32_t region) const {
    // Region 0 and numbers past the last region give 0 rather than an error.
    return region >= 1 && region < regionPixels_.size() ? regionPixels_[region] : 0;
}

Rect Page::regionBounds(std::uint32_t region) const {
    return region >= 1 && region < regionBounds_.size() ? regionBounds_[region] : Rect{};
}

Rgba Page::colourAt(int x, int y) const {
    if (!contains(x, y)) {
        throw std::out_of_range("Page::colourAt: (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                                sizeText(width_, height_) + " page");
    }
    return unpackRgba(visible(colour_[index(x, y)]));
}

Rgba Page::pixelAt(int x, int y) const {
    if (!contains(x, y)) {
        throw std::out_of_range("Page::pixelAt: (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                                sizeText(width_, height_) + " page");
    }
    // The outline is tested first because the paint word beneath it is not what the player sees.
    return outline_[index(x, y)] != 0 ? kOutlineColour : unpackRgba(visible(colour_[index(x, y)]));
}

// Writes pixels and nothing else. Callers update the uniform flag, region colour, dirty rectangle
// and history themselves.
void Page::paintRegion(std::uint32_t region, std::uint32_t colour) {
    std::uint32_t* px = colour_.data();
    for (const Span& s : regionSpans(region)) fillWords(px + s.start, s.length, colour);
}

bool Page::fill(int x, int y, Rgba colour) {
    const std::uint32_t region = regionAt(x, y);
    // This return precedes endStroke(), so a tap on the outline or off the page leaves an open
    // stroke running.
    if (region == 0) return false;
    // The stroke must enter history before this fill does, or undo would restore the two in the
    // wrong order.
    if (stroking_) endStroke();

    const std::uint32_t c = packRgba(colour);
    detail::Step step;
    step.kind = detail::Step::Kind::Fill;
    step.region = region;
    step.newColour = c;
    step.regionWasUniform = regionUniform_[region] != 0;
    step.regionOldColour = regionColour_[region];
    step.bounds = regionBounds_[region];

    // A uniform region can be undone from regionOldColour alone, so no pixel is read and changes
    // stays empty.
    if (step.regionWasUniform) {
        if (step.regionOldColour == c) return false;
        paintRegion(region, c);
    } else {
        // Positions count along the region's pixels in scan order, so runs of
        // one old colour carry on across the outline gaps between spans.
        detail::ChangeListBuilder changes;
        std::uint32_t* px = colour_.data();
        std::uint32_t position = 0;
        for (const Span& s : regionSpans(region)) {
            std::uint32_t i = s.start;
            const std::uint32_t end = s.start + s.length;
            while (i < end) {
                const std::uint32_t old = px[i];
                // Pixels that already have the new colour are not recorded. Undo leaves them as
                // they are, and redo repaints the whole region with that same colour.
                if (old == c) {
                    ++i;
                    continue;
                }
                std::uint32_t j = i + 1;
                while (j < end && px[j] == old) ++j;
                // Positions ignore the gaps between spans. With spans of 4 pixels at index 10 and
                // 6 pixels at index 110, the pixel at 112 has position 4 + 2 = 6.
                changes.add(position + (i - s.start), j - i, old);
                fillWords(px + i, j - i, c);
                i = j;
            }
            position += s.length;
        }
        step.changes = changes.finish();
        if (step.changes.empty()) {
            // It was that colour all along; now we know it.
            regionUniform_[region] = 1;
            regionColour_[region] = c;
            return false;
        }
    }
    regionUniform_[region] = 1;
    regionColour_[region] = c;
    // The bounds are read before the step is moved into history on the next line.
    dirty_ = dirty_.united(step.bounds);
    history_.push(std::move(step));
    return true;
}

bool Page::beginStroke(float x, float y, Rgba colour, float radius) { return beginStrokeWord(x, y, packRgba(colour), radius); }

// Takes a packed word so that the eraser can pass paper_ itself and bring back unpainted paper
// instead of ink in the background's colour.
bool Page::beginStrokeWord(float x, float y, std::uint32_t colour, float radius) {
    // Runs before the checks, so an earlier stroke is closed even if the new one is then refused.
    if (stroking_) endStroke();
    // NaN has to be caught here, because every comparison with it is false and it would slip
    // through the range tests.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius) || radius <= 0.0f) return false;
    if (x < 0.0f || y < 0.0f || x >= static_cast<float>(width_) || y >= static_cast<float>(height_)) return false;

    stroking_ = true;
    strokeColour_ = colour;
    strokeRadius_ = radius;
    strokeRegions_.clear();
    strokeBounds_ = {};
    strokeChanges_.clear();
    lastX_ = x;
    lastY_ = y;
    bool changed = false;
    // A segment of no length paints a single dab, so a tap leaves a mark. The result is ignored:
    // the stroke is open even if no pixel changed.
    paintSegment(x, y, x, y, changed);
    return true;
}

bool Page::strokeTo(float x, float y) {
    // A non-finite point is dropped without moving lastX_ and lastY_, so the next good point joins
    // up with the last good one. Points off the page are accepted, which keeps the path's
    // direction when it comes back.
    if (!stroking_ || !std::isfinite(x) || !std::isfinite(y)) return false;
    bool changed = false;
    paintSegment(lastX_, lastY_, x, y, changed);
    lastX_ = x;
    lastY_ = y;
    return changed;
}

// The first pixel a stroke changes in a region records how the region was
// and marks it mixed.
void Page::touchRegion(std::uint32_t region) {
    for (const Touched& t : strokeRegions_)
        if (t.region == region) return;
    // The state must be saved before the flag is cleared below. The search above stops a second
    // entry, which would record the region as mixed by this very stroke.
    strokeRegions_.push_back({region, regionUniform_[region] != 0, regionColour_[region]});
    regionUniform_[region] = 0;
}

void Page::paintSegment(double ax, double ay, double bx, double by, bool& changed) {
    const std::uint32_t c = strokeColour_;
    // Remembers the last region touched so that neighbouring pixels skip the search in
    // touchRegion(). Starting at 0 is unambiguous, as region 0 pixels are skipped earlier.
    std::uint32_t lastRegion = 0;
    std::uint32_t* px = colour_.data();
    const std::uint32_t* labels = labels_.data();
    forEachCapsuleSpan(ax, ay, bx, by, strokeRadius_, width_, height_, [&](int y, int x0, int x1) {
        const std::size_t row = index(0, y);
        // Starts as an empty range, with last below first, so a row where nothing changed fails
        // the test after the loop.
        int first = x1;
        int last = x0 - 1;
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            const std::uint32_t region = labels[i];
            if (region == 0 || px[i] == c) continue;
            if (region != lastRegion) {
                touchRegion(region);
                lastRegion = region;
            }
            // Each pixel is recorded once: after this it already has the brush colour.
            strokeChanges_.push_back((static_cast<std::uint64_t>(i) << 32) | px[i]);
            px[i] = c;
            first = std::min(first, x);
            last = x;
        }
        if (last >= first) {
            strokeBounds_ = strokeBounds_.united({first, y, last - first + 1, 1});
            changed = true;
        }
    });
    // strokeBounds_ covers the stroke so far, so the dirty area grows to that whole box and not
    // just to this segment.
    if (changed) dirty_ = dirty_.united(strokeBounds_);
}

bool Page::endStroke() {
    if (!stroking_) return false;
    stroking_ = false;
    if (strokeChanges_.empty()) return false;

    // The builder needs increasing positions, but a brush visits pixels in path order. The page
    // index sits in the high 32 bits, so plain integer order sorts by position, and no index
    // occurs twice within a stroke.
    std::sort(strokeChanges_.begin(), strokeChanges_.end());
    detail::Step step;
    step.kind = detail::Step::Kind::Stroke;
    step.newColour = strokeColour_;
    // A stroke within one region undoes that region's state exactly; one over
    // several (region 0) leaves each of them known mixed.
    if (strokeRegions_.size() == 1) {
        step.region = strokeRegions_[0].region;
        step.regionWasUniform = strokeRegions_[0].wasUniform;
        step.regionOldColour = strokeRegions_[0].oldColour;
    }
    strokeRegions_.clear();
    step.bounds = strokeBounds_;
    detail::ChangeListBuilder changes;
    for (std::uint64_t change : strokeChanges_) {
        // The narrowing cast keeps the low half, the old colour. Single pixels are enough here: 7,
        // 8 and 9 with one old colour are merged by the builder into one run of length 3.
        changes.add(static_cast<std::uint32_t>(change >> 32), 1, static_cast<std::uint32_t>(change));
    }
    step.changes = changes.finish();
    strokeChanges_.clear();
    // A long scribble can leave a big scratch buffer behind; don't keep it.
    if (strokeChanges_.capacity() > (std::size_t{1} << 20)) std::vector<std::uint64_t>().swap(strokeChanges_);
    history_.push(std::move(step));
    return true;
}

void Page::restoreFill(const detail::Step& step) {
    // Walk the region's spans alongside the runs, which count positions along
    // the region in the same scan order the fill used.
    const std::span<const Span> spans = regionSpans(step.region);
    std::uint32_t* px = colour_.data();
    std::size_t span = 0;
    std::uint32_t spanPosition = 0;  // region position of spans[span].start
    step.changes.forEachRun([&](std::uint32_t position, std::uint32_t length, std::uint32_t colour) {
        // A run may cover several spans. With spans of 4 and 6 pixels, a run at position 2 of
        // length 5 writes min(5, 4 - 2) = 2 pixels, then moves to the second span and writes the
        // other 3. The span cursor only moves forward, which works because runs arrive in
        // increasing order.
        while (length > 0) {
            while (position >= spanPosition + spans[span].length) spanPosition += spans[span++].length;
            const std::uint32_t offset = position - spanPosition;
            const std::uint32_t n = std::min(length, spans[span].length - offset);
            fillWords(px + spans[span].start + offset, n, colour);
            position += n;
            length -= n;
        }
    });
}

// Replays a step without recording it, since the history has already moved it between its undo and
// redo lists.
void Page::apply(const detail::Step& step, bool forward) {
    using Kind = detail::Step::Kind;
    if (step.kind == Kind::Fill) {
        if (forward)
            paintRegion(step.region, step.newColour);
        else if (step.regionWasUniform)
            paintRegion(step.region, step.regionOldColour);
        else
            restoreFill(step);
    } else {
        std::uint32_t* px = colour_.data();
        // Stroke positions are page indices, so runs are written directly, without walking spans.
        // The same runs serve both directions: undo uses each run's stored colour and redo the
        // single brush colour.
        step.changes.forEachRun([&](std::uint32_t position, std::uint32_t length, std::uint32_t colour) {
            fillWords(px + position, length, forward ? step.newColour : colour);
        });
    }
    // Only strokes can have region 0 here, because fill() returns before making a step for it.
    if (step.region == 0) {
        markStrokeRegionsMixed(step);
    } else if (forward) {
        // Redoing a fill makes the region uniform again, while redoing a stroke leaves it mixed.
        // In the mixed case the colour stored next is not relied on.
        regionUniform_[step.region] = step.kind == Kind::Fill;
        regionColour_[step.region] = step.newColour;
    } else {
        regionUniform_[step.region] = step.regionWasUniform;
        regionColour_[step.region] = step.regionOldColour;
    }
    dirty_ = dirty_.united(step.bounds);
}

// Mixed is always a safe belief: a later fill then reads the region.
void Page::markStrokeRegionsMixed(const detail::Step& step) {
    step.changes.forEachRun([&](std::uint32_t position, std::uint32_t length, std::uint32_t) {
        // The step does not list its regions, so they are looked up pixel by pixel. Strokes record
        // labelled pixels only, so entry 0 is not touched.
        for (std::uint32_t i = position; i < position + length; ++i) regionUniform_[labels_[i]] = 0;
    });
}

bool Page::undo() {
    // A stroke that changed pixels becomes the newest step and is the one undone. One that changed
    // nothing adds no step, so the step before it is undone instead.
    if (stroking_) endStroke();
    const detail::Step* step = history_.takeUndo();
    if (step == nullptr) return false;
    apply(*step, false);
    return true;
}

bool Page::redo() {
    // If the open stroke has changed pixels it is recorded as a new step first, the case in which
    // canRedo() already reports false.
    if (stroking_) endStroke();
    const detail::Step* step = history_.takeRedo();
    if (step == nullptr) return false;
    apply(*step, true);
    return true;
}

// Hands over the area and leaves an empty one, so changes made afterwards are gathered afresh.
Rect Page::takeDirtyRect() { return std::exchange(dirty_, Rect{}); }

void Page::compositeRect(const Rect& area, std::uint8_t* dst, std::size_t dstStride) const {
    if (area.empty() || !Rect{0, 0, width_, height_}.contains(area)) {
        throw std::invalid_argument("Page::compositeRect: area " + std::to_string(area.x) + "," + std::to_string(area.y) + " " +
                                    sizeText(area.w, area.h) + " is empty or leaves the " + sizeText(width_, height_) + " page");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(area.w) * 4;
    // A stride wider than the row is allowed, and the bytes between rows are left untouched.
    if (dst == nullptr || dstStride < rowBytes) {
        throw std::invalid_argument("Page::compositeRect: no buffer or stride below " + std::to_string(rowBytes));
    }
    constexpr std::uint32_t kInk = packRgba(kOutlineColour);
    for (int y = 0; y < area.h; ++y) {
        const std::size_t from = index(area.x, area.y + y);
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * dstStride;
        // The row is copied whole and then corrected where outline or paper shows. Words go out as
        // they lie in memory, so packRgba() must keep the bytes in R, G, B, A order. Copying with
        // memcpy also means dst needs no 4-byte alignment.
        std::memcpy(out, colour_.data() + from, rowBytes);
        const std::uint8_t* ink = outline_.data() + from;
        const std::uint32_t* paint = colour_.data() + from;
        for (int x = 0; x < area.w; ++x) {
            // Outline is tested before paper because pixels under it still hold paper_, as fills
            // and strokes skip them, and would otherwise come out as background.
            if (ink[x] != 0)
                std::memcpy(out + static_cast<std::size_t>(x) * 4, &kInk, 4);
            else if (paint[x] == paper_)
                std::memcpy(out + static_cast<std::size_t>(x) * 4, &background_, 4);
        }
    }
}

std::vector<std::uint8_t> Page::composite() const {
    std::vector<std::uint8_t> out(colour_.size() * 4);
    // Rows are packed with no padding, so the stride equals the row's own byte count.
    compositeRect({0, 0, width_, height_}, out.data(), static_cast<std::size_t>(width_) * 4);
    return out;
}

bool Page::savePng(const image::PngCodec& png, const std::string& path, std::string* error) const {
    const std::vector<std::uint8_t> pixels = composite();
    return png.write(path, width_, height_, pixels.data(), error);
}

}  // namespace engine::paint
