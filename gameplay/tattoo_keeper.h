#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gameplay/appointment_book.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/image/png.h"
#include "platform/paint/paint_canvas.h"

namespace engine {
class Image;
}

// Keeps the player's work when a level succeeds: the coloured page on the
// close-up of its body part, as the painting view showed it, goes into the
// gallery of the save folder (state/tattoo_gallery.h). Bound to the flow
// controller's onLevelComplete; one picture per level played.
class TattooKeeper : public engine::Component {
public:
    engine::Handle<engine::PaintCanvas> canvas;
    // The body parts' close-ups: the first active child with a picture is the one painted on.
    engine::Handle<engine::GameObject> frames;
    int32_t width = 600;  // the kept picture, pixels
    int32_t height = 467;
    // The page's height in the picture, as the painting view lays it on the
    // close-up: where the stencil lay, 320 of the close-up's 700 pixels.
    float pageHeight = 0.4571f;
    // Challenge mode files the tattoo under the appointment called in.
    engine::Handle<AppointmentBook> appointments;

    void KeepTattoo();
    void onUpdate() override;

    // The picture KeepTattoo keeps; false and why when there is no painted page.
    // With `bare`, also the close-up as it was before the tattoo.
    bool compose(engine::image::PngImage& out, std::string& bodyPart, std::string& why, engine::image::PngImage* bare = nullptr);

    // What KeepTattoo composed, for the finish's before and after (null
    // until it has run with a painted page): the bare close-up and the tattoo on it.
    std::shared_ptr<const engine::image::PngImage> before() const { return before_; }
    std::shared_ptr<const engine::image::PngImage> after() const { return after_; }

    static void describe(engine::Describe<TattooKeeper>& d) {
        d.field("canvas", &TattooKeeper::canvas)
            .field("frames", &TattooKeeper::frames)
            .field("width", &TattooKeeper::width)
            .field("height", &TattooKeeper::height)
            .field("pageHeight", &TattooKeeper::pageHeight)
            .field("appointments", &TattooKeeper::appointments)
            .operation("KeepTattoo", &TattooKeeper::KeepTattoo);
    }

private:
    // The first active child of frames with a picture, and its name as the body part.
    const engine::Image* shownCloseUp(std::string* bodyPart) const;

    bool kept_ = false;
    std::string preparedCloseUp_;  // the close-up last made ahead
    std::shared_ptr<const engine::image::PngImage> before_, after_;
};
