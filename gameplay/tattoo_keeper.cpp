/*
 * Makes a picture of the finished tattoo on the body and stores it in the gallery. While the level
 * runs, onUpdate has the visible close-up prepared at the final size. KeepTattoo then composes
 * once: the close-up or plain skin is laid down, a bare copy is set aside and the painted page is
 * blended over the middle. The bare and inked pictures stay in memory as before_ and after_, and
 * the inked one goes to the gallery with the level's details.
 */
#include "gameplay/tattoo_keeper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "state/constants.h"
#include "state/tattoo_gallery.h"

namespace {

// Bare skin where no close-up can be drawn.
constexpr uint8_t kSkin[4] = {236, 190, 152, 255};

// The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The page's name from its file: "pages/flowers_0.json" -> "flowers_0".
std::string pageName(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string s = slash == std::string::npos ? file : file.substr(slash + 1);
    // The size test leaves a file called just ".json" as it is, so the name does not become empty.
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) s.resize(s.size() - 5);
    return s;
}

// Straight-alpha `src` bilinearly sampled into the rectangle (x0, y0, w, h) of `dst`, drawn over it.
void drawOver(engine::image::PngImage& dst, const engine::PixelBuffer& src, float x0, float y0, float w, float h) {
    // Rounded outwards to take in partly covered pixels, then cut to the picture. A rectangle
    // wholly outside leaves an empty range and returns below.
    const int xa = std::max(0, int(std::floor(x0))), xb = std::min(dst.width, int(std::ceil(x0 + w)));
    const int ya = std::max(0, int(std::floor(y0))), yb = std::min(dst.height, int(std::ceil(y0 + h)));
    if (xa >= xb || ya >= yb) return;
    // The columns' taps are the same on every row: worked out once.
    struct Column {
        // The two neighbouring source columns and the weight of the second. At the right edge both
        // are the last column, so no read goes past the row.
        int u0, u1;
        float fu;
        bool inside;
    };
    std::vector<Column> columns(size_t(xb - xa));
    for (int x = xa; x < xb; ++x) {
        // Maps pixel centres to pixel centres, hence the halves. With a source 100 wide drawn 200
        // wide from 0, x = 0 gives u = -0.25, which clamps to column 0 with weight 0.
        const float u = (float(x) + 0.5f - x0) / w * float(src.width) - 0.5f;
        Column& c = columns[size_t(x - xa)];
        // The outward rounding can include pixels whose centre lies outside the source; these are
        // skipped so the edge column is not smeared over them. Rows get the same test below.
        c.inside = !(u < -0.5f || u > float(src.width) - 0.5f);
        c.u0 = std::clamp(int(std::floor(u)), 0, src.width - 1);
        c.u1 = std::min(c.u0 + 1, src.width - 1);
        c.fu = std::clamp(u - float(c.u0), 0.0f, 1.0f);
    }
    for (int y = ya; y < yb; ++y) {
        const float v = (float(y) + 0.5f - y0) / h * float(src.height) - 0.5f;
        if (v < -0.5f || v > float(src.height) - 0.5f) continue;
        const int v0 = std::clamp(int(std::floor(v)), 0, src.height - 1), v1 = std::min(v0 + 1, src.height - 1);
        const float fv = std::clamp(v - float(v0), 0.0f, 1.0f);
        const uint8_t* row0 = src.pixel(0, v0);
        const uint8_t* row1 = src.pixel(0, v1);
        uint8_t* d = dst.rgba.data() + (size_t(y) * size_t(dst.width) + size_t(xa)) * 4;
        for (const Column& c : columns) {
            uint8_t* out = d;
            // Advanced before the skips below, so that each continue still moves on to the next
            // pixel.
            d += 4;
            if (!c.inside) continue;
            const uint8_t* p00 = row0 + size_t(c.u0) * 4;
            const uint8_t* p10 = row0 + size_t(c.u1) * 4;
            const uint8_t* p01 = row1 + size_t(c.u0) * 4;
            const uint8_t* p11 = row1 + size_t(c.u1) * 4;
            if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) continue;  // clear paper: nothing to draw
            const float fu = c.fu;
            // Premultiplied while mixing, so clear paper does not darken the edges of the ink.
            float acc[4] = {0, 0, 0, 0};
            const std::pair<const uint8_t*, float> taps[4] = {
                {p00, (1 - fu) * (1 - fv)}, {p10, fu * (1 - fv)}, {p01, (1 - fu) * fv}, {p11, fu * fv}};
            for (const auto& [p, k] : taps) {
                const float a = float(p[3]) / 255.0f * k;
                for (int ch = 0; ch < 3; ++ch) acc[ch] += float(p[ch]) * a;
                acc[3] += a;
            }
            // Reached when the inked taps have zero weight. Leaving here also keeps outA above 0
            // for the division.
            if (acc[3] <= 0) continue;
            const float da = float(out[3]) / 255.0f;
            // Source-over blending: ink of alpha 0.5 on opaque skin gives 0.5 + 1 * 0.5 = 1, so
            // the skin stays opaque. Colours are mixed premultiplied and divided by outA to return
            // to straight alpha, and the added 0.5 rounds to the nearest byte.
            const float outA = acc[3] + da * (1 - acc[3]);
            for (int ch = 0; ch < 3; ++ch) {
                const float premul = acc[ch] + float(out[ch]) * da * (1 - acc[3]);
                out[ch] = uint8_t(std::clamp(premul / outA + 0.5f, 0.0f, 255.0f));
            }
            out[3] = uint8_t(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

}  // namespace

// Takes the first active child that has an image with a sprite. bodyPart is written only when one
// is found, so otherwise the caller's string stays as it was.
const engine::Image* TattooKeeper::shownCloseUp(std::string* bodyPart) const {
    if (engine::GameObject* f = frames.get())
        for (const auto& child : f->children())
            if (child->activeSelf())
                if (const engine::Image* img = child->getComponent<engine::Image>(); img && img->sprite) {
                    if (bodyPart) *bodyPart = lower(child->name());
                    return img;
                }
    return nullptr;
}

void TattooKeeper::onUpdate() {
    // The close-up is shown long before the level ends: its picture is made
    // ahead, so keeping the tattoo on the level's last frame only reads it.
    if (kept_) return;
    const engine::Image* closeUp = shownCloseUp(nullptr);
    // Runs on each update, so the path is compared to request a close-up again only when it
    // changes. Generated sprites are passed over, as compose does not rasterise them either.
    if (!closeUp || closeUp->sprite->generated || closeUp->sprite->fullPath == preparedCloseUp_) return;
    preparedCloseUp_ = closeUp->sprite->fullPath;
    engine().services().pictures->prepare(preparedCloseUp_, width, height);
}

// Returns false, with the reason in why, for a missing page or sizes out of range. A missing or
// unreadable close-up is no failure: plain skin takes its place and the tattoo is still drawn.
bool TattooKeeper::compose(engine::image::PngImage& out, std::string& bodyPart, std::string& why, engine::image::PngImage* bare) {
    out = {};
    engine::PaintCanvas* page = canvas.get();
    if (!page || !page->currentPage() || !page->pixels() || page->pixels()->width < 1 || page->pixels()->height < 1) {
        why = "no painted page";
        return false;
    }
    if (width < 16 || height < 16 || width > 4096 || height > 4096 || !(pageHeight > 0 && pageHeight <= 1)) {
        why = "the picture's size " + std::to_string(width) + "x" + std::to_string(height) + " or page height is out of range";
        return false;
    }
    const engine::Image* closeUp = shownCloseUp(&bodyPart);

    // This reason stands when the test below stops before rasterise, because no close-up is shown
    // or its sprite is generated.
    std::string rasterWhy = "no body part is shown";
    if (!closeUp || closeUp->sprite->generated ||
        !engine().services().pictures->rasterise(closeUp->sprite->fullPath, width, height, out, rasterWhy)) {
        engine().log().write("The tattoo is kept on plain skin: " + rasterWhy);
        out.width = width;
        out.height = height;
        out.rgba.resize(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < out.rgba.size(); i += 4) std::copy(kSkin, kSkin + 4, out.rgba.begin() + std::ptrdiff_t(i));
    }
    // The copy has to come before drawOver, which inks out in place.
    if (bare) *bare = out;
    const engine::PixelBuffer& pixels = *page->pixels();
    const float h = pageHeight * float(height);
    // The width follows the page's own proportions. For a picture 1000 by 800, pageHeight 0.5 and
    // a page 600 by 400, h is 400 and w is 600, placed at (200, 200). A page wider than the
    // picture gets a negative left edge, which drawOver cuts off.
    const float w = h * float(pixels.width) / float(pixels.height);
    drawOver(out, pixels, (float(width) - w) / 2, (float(height) - h) / 2, w, h);
    return true;
}

void TattooKeeper::KeepTattoo() {
    if (kept_) return;
    // Set before composing, so a failed attempt is not repeated either and onUpdate stops
    // preparing pictures.
    kept_ = true;
    engine::image::PngImage picture, bare;
    std::string bodyPart, why;
    if (!compose(picture, bodyPart, why, &bare)) {
        engine().log().write("The tattoo was not kept: " + why);
        return;
    }
    // Both pictures are moved into shared, read-only storage before the gallery is asked, so they
    // remain available even when saving fails. From here picture and bare are spent, and the
    // gallery reads *after_.
    before_ = std::make_shared<const engine::image::PngImage>(std::move(bare));
    after_ = std::make_shared<const engine::image::PngImage>(std::move(picture));
    KeptTattoo details;
    details.level = Constants::LevelNumber;
    details.mode = Constants::LevelMode;
    details.savedAt = engine().services().utcSeconds();
    details.bodyPart = bodyPart;
    // canvas can be used without a test here because compose has already succeeded with it.
    if (const auto& shown = canvas->shownPage()) details.design = pageName(shown->file);
    if (Constants::LevelMode == "ChallengeMode")
        if (AppointmentBook* book = appointments.get()) details.title = book->calledTitle();
    // No load(): a keep appends to the gallery's record, so a level's end costs the same at any gallery size.
    TattooGallery gallery(engine().saveFiles(), engine().log(), *engine().services().png);
    if (auto kept = gallery.keep(*after_, details, why))
        engine().log().write("Kept the tattoo in the gallery: " + std::string(TattooGallery::kFolder) + "/" + kept->file);
    else
        engine().log().error("The tattoo was not kept: " + why);
}
