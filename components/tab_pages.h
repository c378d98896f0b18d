#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"

// Tabs over a panel that shows one of its pages at a time: a panel too small
// for all its rows at finger size splits them into pages. Tab i (a Button
// bound to Show with i) shows page i and hides the rest. The tab of the page
// on show is made not interactable, so a second tap does nothing and it takes
// its disabled colour: the scene gives the tabs a dim normal colour and a
// bright disabled one, so the open tab is the lit one.
class TabPages : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> Tabs;
    std::vector<engine::Handle<engine::GameObject>> Pages;
    int32_t shown = 0;  // the page on show from the start

    // A page number past the list is an error and changes nothing.
    void Show(int32_t page);

    static void describe(engine::Describe<TabPages>& d) {
        d.field("Tabs", &TabPages::Tabs)
            .field("Pages", &TabPages::Pages)
            .field("shown", &TabPages::shown)
            .operation("Show", &TabPages::Show);
    }

protected:
    void onStart() override { Show(shown); }
};
