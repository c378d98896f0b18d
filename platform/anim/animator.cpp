#include "platform/anim/animator.h"

#include "platform/anim/animation_clip.h"
#include "platform/core/engine.h"

namespace engine {

void Animator::describe(Describe<Animator>& d) {
    d.field("states", &Animator::states).field("defaultState", &Animator::defaultState).operation("Play", &Animator::play);
}

namespace {
const AnimatorState* findState(const std::vector<AnimatorState>& states, const std::string& name) {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}
}  // namespace

void Animator::play(const std::string& state) {
    const AnimatorState* s = findState(states, state);
    if (!s) {
        engine().log().error("scene data: \"" + gameObject().path() + "\": Animator has no state \"" + state + "\"");
        return;
    }
    current_ = s->name;
    time_ = 0;
    if (s->clip) {
        s->clip->reportMissingTargets(gameObject(), engine().log(), "Animator state \"" + s->name + "\"");
        s->clip->apply(gameObject(), 0);
    }
}

void Animator::onEnable() {
    if (!defaultState.empty()) play(defaultState);
}

void Animator::onUpdate() {
    const AnimatorState* s = findState(states, current_);
    if (!s) return;
    time_ += engine().time().deltaTime();
    // A state may hand over to the next within one frame, and so on down a
    // chain; the bound keeps a ring of empty states from looping for ever.
    for (size_t hops = 0; hops <= states.size(); ++hops) {
        const float length = s->clip ? s->clip->length : 0;
        const bool looping = s->clip && s->clip->loop;
        if (s->clip) s->clip->apply(gameObject(), s->clip->clipTime(time_));
        if (s->next.empty() || looping || time_ < length) return;
        const AnimatorState* next = findState(states, s->next);
        if (!next) {
            engine().log().error("scene data: \"" + gameObject().path() + "\": Animator state \"" + s->name + "\" leads to no state \"" +
                                 s->next + "\"");
            current_.clear();
            return;
        }
        // The time past the end of one clip counts in the next.
        time_ -= length;
        s = next;
        current_ = s->name;
        if (s->clip) s->clip->reportMissingTargets(gameObject(), engine().log(), "Animator state \"" + s->name + "\"");
    }
}

}  // namespace engine
