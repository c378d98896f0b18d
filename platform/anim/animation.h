#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"

namespace engine {

// A clip of keyframes on the position, rotation, scale, colour and alpha of
// an object and its children (data/clips/*.json; format in docs/animation.md).
struct AnimationClip;
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Plays clips by name on its object.
class Animation : public Component {
public:
    std::vector<AnimationClipRef> clips;
    bool playAutomatically = false;  // the first clip, when enabled

    // Starts the named clip from its beginning; false (and a logged
    // scene-data error) when the player has no clip of that name.
    bool play(const std::string& clipName);
    bool isPlaying() const;
    void stop();

    static void describe(Describe<Animation>& d);

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    AnimationClipRef current_;
    double time_ = 0;
};

}  // namespace engine
