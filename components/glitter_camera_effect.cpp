/*
 * Draws twinkling sparkles as a small one-channel mask and puts them on a picture in one of two
 * ways. OnRenderImage blends the mask into a finished frame, lighting only its bright parts, while
 * refreshOverlay turns it into a tinted, see-through picture with no frame to look at. Both go
 * through glitterPass, which lights the sparkle positions that sparklesFor caches for one mask
 * size. The two materials are made on first use and stay null while their shader is not supported,
 * so each path checks them before drawing.
 */
#include "components/glitter_camera_effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace {

// A fixed mix of the position's bits: sparkles stay where they are from frame to frame.
uint32_t hashOf(int x, int y) {
    // Unsigned arithmetic, so the multiplications wrap around by definition instead of
    // overflowing.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Refuses empty pictures too, which keeps the later divisions by width and height away from zero.
bool holdsPixels(const engine::PixelBuffer& b) {
    return b.width > 0 && b.height > 0 && b.rgba.size() == size_t(b.width) * size_t(b.height) * 4;
}

// Clamping comes before the cast, since converting an out-of-range float to a byte is undefined;
// the added half rounds, so 15.9 gives 16 and 255.5 still truncates to 255.
uint8_t toByte(float v) { return uint8_t(engine::clampf(v, 0, 255) + 0.5f); }

}  // namespace

float GlitterMask::sample(float x, float y) const {
    if (width <= 0 || height <= 0) return 0;
    x = engine::clampf(x - 0.5f, 0, float(width - 1));
    y = engine::clampf(y - 0.5f, 0, float(height - 1));
    int x0 = int(x), y0 = int(y);
    int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int px, int py) { return float(value[size_t(py) * size_t(width) + size_t(px)]); };
    float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

int GlitterCameraEffect::downSampled(int side) const {
    // Shifts outside 0..kMaxDownSample would be undefined or leave nothing.
    int bits = std::clamp<int32_t>(DownSample, 0, kMaxDownSample);
    // With DownSample 2 a side of 1080 becomes 270; a side of 3 would shift to 0, so it is held at
    // 1.
    return std::max(1, side >> bits);
}

GlitterMaterial* GlitterCameraEffect::glitterMaterial() {
    if (!m_GlitterMaterial && shaderSupported(GlitterPostprocessShader)) {
        m_GlitterMaterial = std::make_unique<GlitterMaterial>();
        m_GlitterMaterial->shader = GlitterPostprocessShader;
    }
    return m_GlitterMaterial.get();
}

MixMaterial* GlitterCameraEffect::mixMaterial() {
    if (!m_MixMaterial && shaderSupported(MixGlittersPostprocessShader)) {
        m_MixMaterial = std::make_unique<MixMaterial>();
        m_MixMaterial->shader = MixGlittersPostprocessShader;
    }
    return m_MixMaterial.get();
}

void GlitterCameraEffect::onStart() {
    // Every device we run on can do the CPU passes; what can fail is the shaders named.
    if (GlitterPostprocessShader.empty() || !glitterMaterial() || !mixMaterial()) {
        engine().log().error("\"" + gameObject().path() + "\": GlitterCameraEffect: the shaders \"" + GlitterPostprocessShader +
                             "\" and \"" + MixGlittersPostprocessShader + "\" are not both supported; the effect is off");
        setEnabled(false);
        return;
    }
    // Only reports the value; downSampled() does the clamping each time it is used.
    if (DownSample < 0 || DownSample > kMaxDownSample)
        engine().log().error("\"" + gameObject().path() + "\": GlitterCameraEffect: DownSample " + std::to_string(DownSample) +
                             " is kept to 0.." + std::to_string(kMaxDownSample));
}

const std::vector<GlitterCameraEffect::Sparkle>& GlitterCameraEffect::sparklesFor(int width, int height) {
    if (width == sparkleWidth_ && height == sparkleHeight_) return sparkles_;
    sparkles_.clear();
    const float density = m_GlitterMaterial ? m_GlitterMaterial->density : GlitterMaterial{}.density;
    // The low 16 bits of the hash decide whether a pixel sparkles: density 0.01 gives 655, so
    // about 1 pixel in 100 passes. The high 16 bits give its phase, from 0 up to a full turn, so
    // that neighbours do not twinkle together.
    const uint32_t below = uint32_t(engine::clampf(density, 0, 1) * 65535.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t h = hashOf(x, y);
            if ((h & 0xFFFFu) < below) sparkles_.push_back({x, y, float(h >> 16) / 65536.0f * 6.2831853f});
        }
    sparkleWidth_ = width;
    sparkleHeight_ = height;
    return sparkles_;
}

void GlitterCameraEffect::glitterPass(const engine::PixelBuffer* source, GlitterMask& mask, const GlitterMaterial& m) {
    // The loop below writes only sparkles that are lit now, so light left from an earlier pass has
    // to be cleared first.
    std::fill(mask.value.begin(), mask.value.end(), uint8_t(0));
    // The clock that runs while paused: glitter is decoration, not play.
    const double t = engine().time().realTime();
    for (const Sparkle& s : sparklesFor(mask.width, mask.height)) {
        // The product is taken in double because a float would lose the fine steps of the wave
        // once the clock has run for long.
        float wave = float(std::sin(t * double(m.twinkleSpeed) + double(s.phase)));
        if (!(wave > 0)) continue;
        // The fourth power makes short flashes out of a smooth wave: half height gives 0.0625, a
        // mask value of 16.
        float light = wave * wave * wave * wave;
        if (source) {
            // Only what is bright enough glitters: paint, not the shadows.
            int sx = std::min(source->width - 1, int((float(s.x) + 0.5f) * float(source->width) / float(mask.width)));
            int sy = std::min(source->height - 1, int((float(s.y) + 0.5f) * float(source->height) / float(mask.height)));
            const uint8_t* p = source->pixel(sx, sy);
            float lum = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
            // Brightness above the threshold is stretched to 0..1: with threshold 0.6, a luminance
            // of 0.8 keeps half the light. The lower bound on the divisor covers a threshold of 1.
            light *= engine::clampf((lum - m.threshold) / std::max(1e-3f, 1 - m.threshold), 0, 1);
        }
        mask.value[size_t(s.y) * size_t(mask.width) + size_t(s.x)] = toByte(light * 255);
    }
}

void GlitterCameraEffect::OnRenderImage(const engine::PixelBuffer& source, engine::PixelBuffer& destination) {
    if (!holdsPixels(source)) throw std::invalid_argument("GlitterCameraEffect: the source picture does not hold its pixels");
    GlitterMaterial* glitter = glitterMaterial();
    MixMaterial* mix = mixMaterial();
    if (destination.width != source.width || destination.height != source.height) destination.resize(source.width, source.height);
    // Without both materials the frame passes through unchanged, so the destination still holds a
    // full picture.
    if (!glitter || !mix) {
        destination.rgba = source.rgba;
        destination.markAllDirty();
        return;
    }
    // The temporary glitter picture, bilinear when read; let go at the end of the pass.
    GlitterMask mask;
    mask.width = downSampled(source.width);
    mask.height = downSampled(source.height);
    mask.value.assign(size_t(mask.width) * size_t(mask.height), 0);
    const GlitterMask& glitterMaskTex = mask;
    glitterPass(&source, mask, *glitter);

    const float sx = float(mask.width) / float(source.width), sy = float(mask.height) / float(source.height);
    // The mask is already 0..255, so the tint is only scaled by the amount here. The light is
    // added to the frame: a mask of 128 at strength 0.5 lifts 200 to 264, which toByte holds at
    // 255.
    const float r = mix->tint.r * mix->amount, g = mix->tint.g * mix->amount, b = mix->tint.b * mix->amount;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const uint8_t* in = source.pixel(x, y);
            uint8_t* out = destination.pixel(x, y);
            float m = glitterMaskTex.sample((float(x) + 0.5f) * sx, (float(y) + 0.5f) * sy);
            out[0] = toByte(in[0] + m * r);
            out[1] = toByte(in[1] + m * g);
            out[2] = toByte(in[2] + m * b);
            out[3] = in[3];
        }
    destination.markAllDirty();
}

void GlitterCameraEffect::refreshOverlay() {
    GlitterMaterial* glitter = glitterMaterial();
    MixMaterial* mix = mixMaterial();
    const engine::Camera* cam = getComponent<engine::Camera>();
    if (!glitter || !mix || !cam) return;
    engine::Rect px = cam->pixelRect();
    // Written as a negated test so that a NaN size is turned away as well.
    if (!(px.width >= 1 && px.height >= 1)) return;
    int w = downSampled(int(px.width)), h = downSampled(int(px.height));
    int big = std::max(w, h);
    // Both sides shrink by the same ratio, so the overlay keeps the view's shape.
    if (big > kMaxOverlaySide) {
        w = std::max(1, w * kMaxOverlaySide / big);
        h = std::max(1, h * kMaxOverlaySide / big);
    }
    // Twenty twinkles a second look smooth through the blur and cost little to send.
    double now = engine().time().realTime();
    bool resized = !overlay_ || overlay_->width != w || overlay_->height != h;
    // A new size skips the wait, because the old picture no longer fits the view.
    if (!resized && now - overlayTime_ < 0.05) return;
    overlayTime_ = now;
    if (!overlay_) overlay_ = std::make_shared<engine::PixelBuffer>();
    if (resized) overlay_->resize(w, h);

    GlitterMask mask;
    mask.width = w;
    mask.height = h;
    mask.value.assign(size_t(w) * size_t(h), 0);
    // No source picture here, so sparkles light up wherever they fall, whatever the brightness
    // beneath.
    glitterPass(nullptr, mask, *glitter);
    const uint8_t r = toByte(mix->tint.r * 255), g = toByte(mix->tint.g * 255), b = toByte(mix->tint.b * 255);
    for (size_t i = 0; i < mask.value.size(); ++i) {
        uint8_t* p = overlay_->rgba.data() + i * 4;
        p[0] = r;
        p[1] = g;
        p[2] = b;
        // Colour is the same everywhere and the light sits in alpha, so pixels without a sparkle
        // are fully transparent.
        p[3] = mask.value[i];
    }
    overlay_->markAllDirty();
}
