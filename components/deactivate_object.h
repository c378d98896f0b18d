#pragma once

#include "platform/core/describe.h"

// Only marks its object, for scenes that look objects up by what they carry.
class DeactivateObject : public engine::Component {
public:
    static void describe(engine::Describe<DeactivateObject>&) {}
};
