/*
 * Adds five animation component types to a registry under the names given here, and attaches one
 * extra operation to Animation.
 */
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) {
    // Play by clip name, for scene bindings.
    registry.add<Animation>("Animation").operations.push_back({"Play", ArgKind::String, [](Component& c, const Arg& a) {
                                                                   // The static cast holds because this operation is
                                                                   // attached to Animation's entry alone; its argument
                                                                   // is declared as a string, so the clip name is in
                                                                   // a.s.
                                                                   static_cast<Animation&>(c).play(a.s);
                                                               }});
    registry.add<Animator>("Animator");
    registry.add<TweenPosition>("TweenPosition");
    registry.add<TweenScale>("TweenScale");
    registry.add<TweenAlpha>("TweenAlpha");
}

}  // namespace engine
