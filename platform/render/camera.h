#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace engine {

// An orthographic camera. orthographicSize is half the visible height in
// world units; the viewport is a normalised rectangle of the screen.
class Camera : public Component {
public:
    float orthographicSize = 5.4f;
    Color backgroundColor{0.1f, 0.08f, 0.08f, 1};
    Rect viewport{0, 0, 1, 1};
    int32_t depth = 0;  // cameras draw in increasing depth
    bool clearBackground = true;
    float aspectOverride = 0;  // width / height to use instead of the viewport's; 0 follows the viewport
    // The shape range the view is drawn for (width / height; 0: no limit).
    // Narrower than minAspect, the view grows taller so the width seen at
    // minAspect stays in view; wider than maxAspect, it grows shorter so no
    // more width shows than at maxAspect (the top and bottom are cropped).
    float minAspect = 0;
    float maxAspect = 0;

    // The first live camera on an object tagged "MainCamera" (hierarchy order), or null.
    static Camera* main(Engine& engine);

    // Width / height of the camera's part of the screen.
    float aspect() const;
    // Half the visible height in world units: orthographicSize, fitted to minAspect and maxAspect.
    float viewHalfHeight() const;
    // Screen pixels (origin lower left) to world and back, orthographic from
    // the object's world position; world points come back with z = 0.
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    // The camera's pixel rectangle on the screen.
    Rect pixelRect() const;

    static void describe(Describe<Camera>& d) {
        d.field("orthographicSize", &Camera::orthographicSize)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("viewport", &Camera::viewport)
            .field("depth", &Camera::depth)
            .field("clearBackground", &Camera::clearBackground)
            .field("minAspect", &Camera::minAspect)
            .field("maxAspect", &Camera::maxAspect);
    }
};

}  // namespace engine

namespace engine {
template <>
struct FieldCodec<Rect> {
    static void read(const nlohmann::json& j, Rect& out, LoadContext& ctx, const std::string& where);
};
}  // namespace engine
