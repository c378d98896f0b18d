#pragma once

#include <memory>
#include <vector>

#include "gameplay/tattoo_keeper.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/ui/raw_image.h"

// The finish's before and after, beside the stars: the bare body part and,
// next to it, the same close-up that a bright line wipes over from bare
// skin to the finished, coloured tattoo. The pictures are the ones the
// keeper composed for the gallery, shrunk once to the reveal's size; the
// wipe copies a few columns a frame, so the success moment draws nothing new.
class TattooReveal : public engine::Component {
public:
    engine::Handle<TattooKeeper> keeper;
    engine::Handle<engine::GameObject> card;      // what pops in, hidden until there is a tattoo to show
    engine::Handle<engine::RawImage> before;      // the bare close-up
    engine::Handle<engine::RawImage> after;       // wiped from bare to tattooed
    engine::Handle<engine::GameObject> wipeLine;  // rides the wipe's edge, a child of `after`
    int32_t width = 270;                          // the pictures' pixels across
    float showAt = 1.6f;                          // seconds after the panel opens: once the stars are in
    float popTime = 0.3f;                         // seconds the reveal takes to pop to its size
    float holdBare = 0.4f;                        // seconds both show bare skin before the wipe
    float wipeTime = 1.0f;                        // seconds the wipe takes

    // How far the wipe has gone, 0 to 1; -1 while there is nothing to show.
    float wiped() const { return ready_ ? wiped_ : -1; }

    static void describe(engine::Describe<TattooReveal>& d) {
        d.field("keeper", &TattooReveal::keeper)
            .field("card", &TattooReveal::card)
            .field("before", &TattooReveal::before)
            .field("after", &TattooReveal::after)
            .field("wipeLine", &TattooReveal::wipeLine)
            .field("width", &TattooReveal::width)
            .field("showAt", &TattooReveal::showAt)
            .field("popTime", &TattooReveal::popTime)
            .field("holdBare", &TattooReveal::holdBare)
            .field("wipeTime", &TattooReveal::wipeTime);
    }

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    bool prepare();
    void wipeTo(float amount);

    float clock_ = 0;
    bool ready_ = false;
    float wiped_ = 0;
    int wipedColumns_ = 0;
    std::shared_ptr<engine::PixelBuffer> shown_;  // what `after` shows: bare, then tattooed from the left
    std::vector<uint8_t> tattooed_;               // the finished picture at the reveal's size
};
