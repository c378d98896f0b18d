/*
 * Keeps one page of a panel active and the rest inactive, and blocks the tab of the page on show.
 */
#include "components/tab_pages.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/controls.h"

void TabPages::Show(int32_t page) {
    if (page < 0 || size_t(page) >= Pages.size()) {
        engine().log().error("\"" + gameObject().path() + "\": TabPages.Show: no page " + std::to_string(page) + " of " +
                             std::to_string(Pages.size()));
        return;
    }
    shown = page;
    for (size_t i = 0; i < Pages.size(); ++i)
        if (Pages[i]) Pages[i]->setActive(int32_t(i) == page);
    // Empty entries are skipped and the two lists may differ in length.
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (auto* tab = Tabs[i] ? Tabs[i]->getComponent<engine::Selectable>() : nullptr) tab->interactable = int32_t(i) != page;
}
