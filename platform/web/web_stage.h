#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/finger_numbers.h"
#include "platform/render/render_front_end.h"
#include "platform/render/scene_drawer.h"

namespace engine {

class InputQueue;

// Turns the page's queued input records (studio.js) into the engine's: the
// mouse is pointer 0, touches take the smallest free number in the order they
// land; positions arrive as canvas pixels, origin lower left, y up.
class WebEventTranslator {
public:
    // One record: kind and five values.
    void translate(const float* record, InputQueue& queue);

private:
    FingerNumbers fingers_;
};

// The page's canvas as the engine's frame stage: its input step takes what
// the page's handlers queued, its draw step draws the frame. Making it puts
// the page's Screen and the Web Audio device into the engine.
class WebStage final : public FrameStage {
public:
    explicit WebStage(Engine& engine);
    ~WebStage() override;
    WebStage(const WebStage&) = delete;
    WebStage& operator=(const WebStage&) = delete;

    void dispatchInput(Engine& engine) override;
    void draw(Engine& engine) override;
    // Draws the scene as it is now and writes it as a PNG (in the page's memory file system).
    bool screenshot(Engine& engine, const std::string& file, std::string& why);

    static WebStage* of(const Engine& engine);

private:
    Engine& engine_;
    std::unique_ptr<RenderFrontEnd> renderer_;
    std::unique_ptr<SceneDrawer> drawer_;  // holds renderer textures: goes first
    WebEventTranslator events_;
};

}  // namespace engine
