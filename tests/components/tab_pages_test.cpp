/*
 * Checks a pager that shows one of three pages and makes that page's tab button non-interactable.
 * The fixture builds a panel with three tabs and three pages, paired by index, in an engine of its
 * own. The test names a start page, runs one frame so that it takes effect, then switches by
 * number and reads the result back as a "page/tab" string.
 */
#include "components/tab_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/controls.h"

namespace {

using engine::GameObject;

struct Tabs : ::testing::Test {
    engine::Engine e;
    GameObject* tabs[3] = {};
    GameObject* pages[3] = {};
    TabPages* pager = nullptr;

    void SetUp() override {
        GameObject& panel = e.createObject("Panel");
        pager = &panel.addComponent<TabPages>();
        for (int i = 0; i < 3; ++i) {
            tabs[i] = &panel.createChild("Tab" + std::to_string(i));
            tabs[i]->addComponent<engine::Button>();
            pages[i] = &panel.createChild("Page" + std::to_string(i));
            pager->Tabs.push_back(tabs[i]);
            pager->Pages.push_back(pages[i]);
        }
    }
    // Which page is on show and whose tab is lit (not interactable), as "page/tab"; -1 for none or more than one.
    std::string onShow() const {
        int page = -1, tab = -1;
        for (int i = 0; i < 3; ++i) {
            // A second active page turns the number into -2, and a third leaves it there, so
            // several pages on show can't pass for one.
            if (pages[i]->activeSelf()) page = page == -1 ? i : -2;
            if (!tabs[i]->getComponent<engine::Button>()->interactable) tab = tab == -1 ? i : -2;
        }
        return std::to_string(page) + "/" + std::to_string(tab);
    }
    int errors() {
        int n = 0;
        for (const auto& entry : e.log().recent()) n += entry.level == engine::LogEntry::Level::Error;
        return n;
    }
};

TEST_F(Tabs, OnePageOnShowAndItsTabLitAndABadNumberChangesNothing) {
    pager->shown = 1;
    e.frame(0.02);
    EXPECT_EQ(onShow(), "1/1") << "the page the scene names is on show from the start";
    pager->Show(2);
    EXPECT_EQ(onShow(), "2/2");
    pager->Show(0);
    EXPECT_EQ(onShow(), "0/0");
    for (int bad : {3, -1}) {
        pager->Show(bad);
        EXPECT_EQ(onShow(), "0/0") << bad;
    }
    // One error for 3, which is one past the last page, and one for -1.
    EXPECT_EQ(errors(), 2);
}

}  // namespace
