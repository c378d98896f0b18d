#pragma once

#include "platform/core/math.h"

namespace engine {
class Camera;
class GameObject;
class Tween;
}  // namespace engine

// Small helpers for scene events and other components: camera close-ups,
// tween restart, one-axis scale.
struct ExtensionMethods {
    static void ZoomIn(engine::Camera& main, engine::Vec3 position, float value);
    static void ZoomOut(engine::Camera& main);
    static void ResetAndPlay(engine::Tween& tween);
    static void XScaleSetter(engine::GameObject& transform, float x);
    static void YScaleSetter(engine::GameObject& transform, float y);
    static float XScaleGetter(const engine::GameObject& transform);
    static float YScaleGetter(const engine::GameObject& transform);
};
