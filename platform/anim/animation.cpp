#include "platform/anim/animation.h"

#include "platform/anim/animation_clip.h"
#include "platform/core/engine.h"

namespace engine {

// "Play" (a clip name) is added at registration: play() tells its caller
// whether the clip exists, which a scene operation has no use for.
void Animation::describe(Describe<Animation>& d) {
    d.field("clips", &Animation::clips).field("playAutomatically", &Animation::playAutomatically).operation("Stop", &Animation::stop);
}

bool Animation::play(const std::string& clipName) {
    for (const AnimationClipRef& clip : clips) {
        if (!clip || clip->name != clipName) continue;
        current_ = clip;
        time_ = 0;
        clip->reportMissingTargets(gameObject(), engine().log(), "Animation");
        clip->apply(gameObject(), 0);
        return true;
    }
    std::string known;
    for (const AnimationClipRef& clip : clips)
        if (clip) known += (known.empty() ? "\"" : ", \"") + clip->name + "\"";
    engine().log().error("scene data: \"" + gameObject().path() + "\": Animation has no clip \"" + clipName + "\" (it has " +
                         (known.empty() ? std::string("none") : known) + ")");
    return false;
}

bool Animation::isPlaying() const { return current_ && !current_->finished(time_); }

void Animation::stop() { current_ = nullptr; }

void Animation::onEnable() {
    if (playAutomatically && !clips.empty() && clips.front()) play(clips.front()->name);
}

void Animation::onUpdate() {
    if (!current_ || current_->finished(time_)) return;
    // Game time: a paused game (scale 0) holds every clip where it is.
    time_ += engine().time().deltaTime();
    current_->apply(gameObject(), current_->clipTime(time_));
}

}  // namespace engine
