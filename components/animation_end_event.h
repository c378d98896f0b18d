#pragma once

#include "platform/core/describe.h"

// An animation clip's last frame hides the object it plays on.
class AnimationEndEvent : public engine::Component {
public:
    void GameObjectSetActiveFalse() { gameObject().setActive(false); }

    static void describe(engine::Describe<AnimationEndEvent>& d) {
        d.operation("GameObjectSetActiveFalse", &AnimationEndEvent::GameObjectSetActiveFalse);
    }
};
