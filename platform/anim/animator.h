#pragma once

#include <string>
#include <vector>

#include "platform/anim/animation.h"

namespace engine {

// A small state machine of clips: plays defaultState from its start each time
// it is enabled; a state may name the state that follows when its clip ends.
struct AnimatorState {
    std::string name;
    AnimationClipRef clip;
    std::string next;  // empty: hold the last frame (or loop, if the clip loops)
    static void describe(RecordDescribe<AnimatorState>& d) {
        d.field("name", &AnimatorState::name).field("clip", &AnimatorState::clip).field("next", &AnimatorState::next);
    }
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;

    void play(const std::string& state);
    const std::string& currentState() const { return current_; }

    static void describe(Describe<Animator>& d);

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    std::string current_;
    double time_ = 0;
};

}  // namespace engine
