#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/ui/graphic.h"

// Flips its object's picture through a list of sprites at a fixed rate: the
// door, the customers' walk cycles, the sticker peeling off. It draws into the
// object's sprite renderer, or into its image when it has no renderer; several
// of these may share one picture (the last to write wins).
//
// The director only enables and disables these; enabling continues from the
// frame shown last, and a one-shot run (loop false) disables itself at its end.
class SpriteAnimation : public engine::Component {
public:
    bool ignoreTimeScale = true;  // true: real-time clock, keeps running while the game is paused
    bool loop = true;
    std::vector<engine::SpriteRef> frames;

    bool isPlaying() const { return enabled(); }
    int32_t framesPerSecond() const { return framerate; }
    // The due time of the change already pending stays; the new rate counts from the next change.
    void setFramesPerSecond(int32_t fps) { framerate = fps; }

    // Starts or resumes and shows the current frame at once. A finished
    // one-shot run starts over; an interrupted one continues.
    void Play();
    // Stops on the frame shown; a later enable or Play continues from it.
    void Pause();
    // Back to the first frame of the direction, shown at once; enabled state unchanged.
    void ResetToBeginning();
    // Wraps val into 0 .. max-1 (0 when max < 1).
    static int32_t RepeatIndex(int32_t val, int32_t max);

    // The frame shown now, as an index into frames.
    int32_t currentIndex() const { return mIndex; }

    static void describe(engine::Describe<SpriteAnimation>& d);

protected:
    int32_t framerate = 20;  // frames per second; the sign is the direction, 0 holds the frame

    void onStart() override { Play(); }
    void onUpdate() override;

private:
    void UpdateSprite();
    float clock() const;

    engine::Handle<engine::SpriteRenderer> mDovrenSprite;
    engine::Handle<engine::Image> mDovrenImage;
    int32_t mIndex = 0;
    float mUpdate = 0;  // clock time after which the next change is due
};
