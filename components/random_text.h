#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "platform/core/handle.h"

// Shows one of three prepared texts (tips, greetings) at random.
class RandomText : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> textArray;

    static void describe(engine::Describe<RandomText>& d) { d.field("textArray", &RandomText::textArray); }

protected:
    void onStart() override;
};
