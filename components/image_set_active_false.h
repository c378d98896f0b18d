#pragma once

#include "platform/core/describe.h"

// Hides its own picture when a scene event says so.
class ImageSetActiveFalse : public engine::Component {
public:
    void ImageDeactive() { gameObject().setActive(false); }

    static void describe(engine::Describe<ImageSetActiveFalse>& d) { d.operation("ImageDeactive", &ImageSetActiveFalse::ImageDeactive); }
};
