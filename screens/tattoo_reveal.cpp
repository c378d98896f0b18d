/*
 * Shows the bare and the tattooed picture on a card that pops in, then wipes the second from bare
 * to finished. onUpdate waits for showAt and retries prepare each frame until the keeper has both
 * pictures; prepare shrinks them once, and wipeTo then copies finished columns into the buffer
 * that `after` displays. One clock, reset by onEnable, times the pop, the hold and the wipe.
 */
#include "screens/tattoo_reveal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"

namespace {

// `src` shrunk into a w x h buffer: each pixel the average of the source
// pixels under it, weighted by alpha so clear edges do not darken. Whole
// numbers throughout: it runs on a frame of the success moment.
void shrink(const engine::image::PngImage& src, int w, int h, std::vector<uint8_t>& out) {
    out.assign(size_t(w) * size_t(h) * 4, 0);
    std::vector<int> xs(size_t(w) + 1);
    for (int x = 0; x <= w; ++x) xs[size_t(x)] = x * src.width / w;
    for (int y = 0; y < h; ++y) {
        // At least one source row is read even when the target is taller than the source; the
        // columns below get the same treatment.
        const int y0 = y * src.height / h, y1 = std::max(y0 + 1, (y + 1) * src.height / h);
        uint8_t* d = out.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, d += 4) {
            const int x0 = xs[size_t(x)], x1 = std::max(x0 + 1, xs[size_t(x) + 1]);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = src.rgba.data() + (size_t(sy) * size_t(src.width) + size_t(x0)) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    const uint32_t a = p[3];
                    sum[0] += p[0] * a, sum[1] += p[1] * a, sum[2] += p[2] * a, sum[3] += a;
                }
            }
            // Nothing but clear pixels: the output stays zero, and the division by the alpha sum
            // is avoided.
            if (sum[3] == 0) continue;
            for (int c = 0; c < 3; ++c) d[c] = uint8_t((sum[c] + sum[3] / 2) / sum[3]);
            const uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
            // Colour is divided by the alpha sum, but alpha by the pixel count. One opaque red and
            // one clear pixel give red 255 with alpha (255 + 1) / 2 = 128.
            d[3] = uint8_t((sum[3] + n / 2) / n);
        }
    }
}

// Overshoots a little and settles, like the stars.
float popScale(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float c = 1.70158f, u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

void TattooReveal::onEnable() {
    clock_ = 0;
    ready_ = false;
    wiped_ = 0;
    wipedColumns_ = 0;
    if (card) card->setActive(false);
    if (wipeLine) wipeLine->setActive(false);
}

bool TattooReveal::prepare() {
    const TattooKeeper* k = keeper.get();
    const auto bare = k ? k->before() : nullptr;
    const auto done = k ? k->after() : nullptr;
    if (!bare || !done || bare->width < 1 || bare->height < 1 || bare->width != done->width || bare->height != done->height || !before ||
        !after)
        return false;
    // Never enlarges the source. A 1080 x 1920 picture at width 270 becomes 270 x 480.
    const int w = std::min(std::max<int>(width, 16), bare->width);
    const int h = std::max(1, int(std::lround(float(w) * float(bare->height) / float(bare->width))));
    auto bareShown = std::make_shared<engine::PixelBuffer>();
    bareShown->resize(w, h);
    shrink(*bare, w, h, bareShown->rgba);
    bareShown->markAllDirty();
    shrink(*done, w, h, tattooed_);
    // Both start bare; the wipe turns the second into the tattoo.
    shown_ = std::make_shared<engine::PixelBuffer>(*bareShown);
    before->buffer = std::move(bareShown);
    // `after` shares this buffer with shown_, so the columns wipeTo writes reach the screen
    // without a new assignment.
    after->buffer = shown_;
    return true;
}

void TattooReveal::wipeTo(float amount) {
    wiped_ = std::clamp(amount, 0.f, 1.f);
    const int to = int(std::lround(wiped_ * float(shown_->width)));
    // Copies only the columns gained since the last call, so the wipe cannot run backwards. At
    // width 270, an amount of 0.5 brings the total to 135.
    if (to > wipedColumns_) {
        const size_t from = size_t(wipedColumns_) * 4, bytes = size_t(to - wipedColumns_) * 4;
        for (int y = 0; y < shown_->height; ++y) {
            // The same offset indexes both buffers, so tattooed_, packed at four bytes a pixel,
            // relies on the stride being width * 4.
            const size_t row = size_t(y) * shown_->stride();
            std::memcpy(shown_->rgba.data() + row + from, tattooed_.data() + row + from, bytes);
        }
        shown_->markDirty({wipedColumns_, 0, to - wipedColumns_, shown_->height});
        wipedColumns_ = to;
    }
    if (engine::GameObject* line = wipeLine.get()) {
        line->setActive(wiped_ > 0 && wiped_ < 1);
        if (after && after->gameObject().rect) {
            const float span = after->gameObject().rect->sizeDelta.x;
            // Measured from the centre: 0 puts the line at the left edge, -span / 2, and 1 at the
            // right.
            line->transform.localPosition.x = (wiped_ - 0.5f) * span;
        }
    }
}

void TattooReveal::onUpdate() {
    clock_ += float(engine().time().deltaTime());
    // The keeper composes on the success frame's listeners: the pictures are there a frame later.
    if (!ready_) {
        if (clock_ < showAt || !prepare()) return;
        ready_ = true;
        if (card) card->setActive(true);
    }
    const float s = popScale((clock_ - showAt) / std::max(popTime, 1e-3f));
    if (card) card->transform.localScale = {s, s, 1};
    // Negative during the pop and the hold, which wipeTo clamps to 0. With the defaults the wipe
    // runs from 2.3 to 3.3 seconds.
    wipeTo((clock_ - showAt - popTime - holdBare) / std::max(wipeTime, 1e-3f));
}
