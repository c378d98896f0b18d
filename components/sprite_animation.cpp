/*
 * Plays a list of sprites on the object's SpriteRenderer or, failing that, its Image. The
 * component's enabled state is the playing state: Play enables it, while Pause and the end of a
 * run without loop disable it. onUpdate moves mIndex once the time in mUpdate has passed, and
 * UpdateSprite shows that frame and sets the next time.
 */
#include "components/sprite_animation.h"

#include <cmath>

#include "platform/core/engine.h"

void SpriteAnimation::describe(engine::Describe<SpriteAnimation>& d) {
    d.field("framerate", &SpriteAnimation::framerate)
        .field("ignoreTimeScale", &SpriteAnimation::ignoreTimeScale)
        .field("loop", &SpriteAnimation::loop)
        .field("frames", &SpriteAnimation::frames)
        .operation("Play", &SpriteAnimation::Play)
        .operation("Pause", &SpriteAnimation::Pause)
        .operation("ResetToBeginning", &SpriteAnimation::ResetToBeginning);
}

int32_t SpriteAnimation::RepeatIndex(int32_t val, int32_t max) {
    if (max < 1) return 0;
    // Same result as adding or subtracting max until the value fits, without
    // looping millions of times on a far-off index.
    int32_t r = val % max;
    // The remainder keeps the sign of val: with max 4, -1 stays -1 and becomes 3, while 4 becomes
    // 0.
    return r < 0 ? r + max : r;
}

float SpriteAnimation::clock() const {
    const engine::GameTime& t = engine().time();
    return float(ignoreTimeScale ? t.realTime() : t.gameTime());
}

void SpriteAnimation::Play() {
    if (frames.empty()) return;
    const int32_t length = int32_t(frames.size());
    // A finished run without loop rests on its last frame, so it has to be rewound first. With 5
    // frames and a positive rate, index 4 goes back to 0, while a run paused at 2 goes on from
    // there.
    if (!enabled() && !loop) {
        int32_t next = framerate > 0 ? mIndex + 1 : mIndex - 1;
        if (next < 0 || next >= length) mIndex = framerate < 0 ? length - 1 : 0;
    }
    setEnabled(true);
    UpdateSprite();
}

void SpriteAnimation::Pause() { setEnabled(false); }

void SpriteAnimation::ResetToBeginning() {
    // Without frames there is nothing to show.
    if (frames.empty()) return;
    // A negative framerate plays backwards and so begins at the last frame.
    mIndex = framerate < 0 ? int32_t(frames.size()) - 1 : 0;
    UpdateSprite();
}

void SpriteAnimation::UpdateSprite() {
    if (!mDovrenSprite || !mDovrenImage) {
        mDovrenSprite = getComponent<engine::SpriteRenderer>();
        // The Image is looked for only when there is no SpriteRenderer; with neither, the
        // component switches itself off.
        if (!mDovrenSprite) mDovrenImage = getComponent<engine::Image>();
        if (!mDovrenSprite && !mDovrenImage) {
            setEnabled(false);
            return;
        }
    }
    const float now = clock();
    // A framerate of 10 or -10 makes the next frame due 0.1 seconds from now; zero is left out
    // because of the division.
    if (framerate != 0) mUpdate = now + std::fabs(1.0f / float(framerate));

    // frames may have been shortened since mIndex was set: at() turns that into a logged failure.
    const engine::SpriteRef& frame = frames.at(size_t(mIndex));
    if (engine::SpriteRenderer* renderer = mDovrenSprite.get()) {
        renderer->sprite = frame;
        if (engine::Image* image = getComponent<engine::Image>()) image->setNativeSize();
    }
    if (engine::Image* image = mDovrenImage.get()) {
        image->setSprite(frame);
        image->setNativeSize();
    }
}

void SpriteAnimation::onUpdate() {
    if (frames.empty()) {
        setEnabled(false);
        return;
    }
    // At zero the current frame stays up and the component remains enabled.
    if (framerate == 0) return;
    const float now = clock();
    if (mUpdate >= now) return;
    // Counting from now rather than from the missed time means a long stall moves on by one frame
    // instead of racing through those it skipped.
    mUpdate = now;
    const int32_t length = int32_t(frames.size());
    const int32_t next = framerate > 0 ? mIndex + 1 : mIndex - 1;
    if (loop) {
        mIndex = RepeatIndex(next, length);
        UpdateSprite();
    } else if (next < 0 || next >= length) {
        // mIndex stays on the last frame shown, which is how Play recognises a finished run.
        setEnabled(false);
    } else {
        mIndex = next;
        UpdateSprite();
    }
}
