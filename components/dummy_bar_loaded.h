#pragma once

#include "platform/core/describe.h"

// A loading bar that only looks the part: it does nothing itself.
class DummyBarLoaded : public engine::Component {
public:
    static void describe(engine::Describe<DummyBarLoaded>&) {}
};
