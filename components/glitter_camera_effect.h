#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/ui/raw_image.h"

// The glitter pass: where sparkles shine and how they twinkle.
struct GlitterMaterial {
    std::string shader;
    float density = 1.0f / 300;  // sparkles per pixel of the glitter picture
    float threshold = 0.35f;     // source brightness from which paint glitters
    float twinkleSpeed = 5;      // radians per second
};

// The mix pass: adds the glitter picture ("_GlitterMaskTex") onto the camera's picture.
struct MixMaterial {
    std::string shader;
    float amount = 0.85f;
    engine::Color tint{1, 0.96f, 0.85f, 1};
};

// A one-channel picture, rows top to bottom.
struct GlitterMask {
    int width = 0, height = 0;
    std::vector<uint8_t> value;
    float sample(float x, float y) const;  // bilinear, x and y in mask pixels
};

// Sparkles over what a camera shows. Both passes run on the CPU, from the
// run's clock only, so a headless run gives the same pictures every time:
// - OnRenderImage(source, destination): the camera's picture through the
//   glitter pass into a smaller one-channel picture (DownSample bits off each
//   side), then through the mix pass into the destination.
// - overlay(): for the drawer, which does not hand us the camera's picture:
//   the glitter alone as a small picture to stretch over the camera, with
//   overlayMix() its strength.
// The passes are named by their shaders, "Glitter" and "MixGlitters"; with
// another name, or none for the glitter pass, the effect switches itself off.
class GlitterCameraEffect : public engine::CameraOverlay {
public:
    static constexpr const char* kGlitterShader = "Glitter";
    static constexpr const char* kMixShader = "MixGlitters";
    static constexpr int kMaxDownSample = 12;
    static constexpr int kMaxOverlaySide = 640;  // the overlay is blurred up anyway

    int32_t DownSample = 1;
    std::string GlitterPostprocessShader;
    std::string MixGlittersPostprocessShader;

    static bool shaderSupported(const std::string& shader) { return shader == kGlitterShader || shader == kMixShader; }

    // The camera's picture hook. Pictures that do not hold their pixels are refused with std::invalid_argument.
    void OnRenderImage(const engine::PixelBuffer& source, engine::PixelBuffer& destination);

    std::shared_ptr<engine::PixelBuffer> overlay() const override { return overlay_; }
    float overlayMix() const override { return m_MixMaterial ? m_MixMaterial->amount : 0; }

    bool hasMaterials() const { return m_GlitterMaterial && m_MixMaterial; }
    // The size of the glitter picture for a source picture.
    int downSampled(int side) const;

    static void describe(engine::Describe<GlitterCameraEffect>& d) {
        d.field("DownSample", &GlitterCameraEffect::DownSample)
            .field("GlitterPostprocessShader", &GlitterCameraEffect::GlitterPostprocessShader)
            .field("MixGlittersPostprocessShader", &GlitterCameraEffect::MixGlittersPostprocessShader);
    }

protected:
    void onStart() override;
    void onLateUpdate() override { refreshOverlay(); }
    void onDisable() override {
        m_GlitterMaterial.reset();
        m_MixMaterial.reset();
    }

private:
    struct Sparkle {
        int x, y;
        float phase;
    };
    GlitterMaterial* glitterMaterial();
    MixMaterial* mixMaterial();
    const std::vector<Sparkle>& sparklesFor(int width, int height);
    void glitterPass(const engine::PixelBuffer* source, GlitterMask& mask, const GlitterMaterial& m);
    void refreshOverlay();

    // Made the first time they are needed; not scene data.
    std::unique_ptr<GlitterMaterial> m_GlitterMaterial;
    std::unique_ptr<MixMaterial> m_MixMaterial;
    std::shared_ptr<engine::PixelBuffer> glitterMaskRT;  // never assigned

    std::vector<Sparkle> sparkles_;
    int sparkleWidth_ = 0, sparkleHeight_ = 0;
    std::shared_ptr<engine::PixelBuffer> overlay_;
    double overlayTime_ = -1;
};
