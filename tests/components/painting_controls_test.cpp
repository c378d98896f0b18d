/*
 * Tests the small components that sit on buttons, toggles and cameras around the painting canvas.
 * Most tests build a widget in a shared overlay tray, attach the component, run a frame so that it
 * starts, then click or tap and check the resulting state. Taps go through the pointer in screen
 * pixels, while widgets are placed by their offset from the screen centre. The last test builds
 * its own engine, because it needs the real scene list.
 */
#include <cmath>

#include "components/disable_toggle_graphic_then_on.h"
#include "components/full_screen_button_controller.h"
#include "components/open_scene_on_click_controller.h"
#include "components/redo_active_button_controller.h"
#include "components/set_active_pageconfig.h"
#include "components/split_screen_camera_aspect_controller.h"
#include "components/undo_active_button_controller.h"
#include "tests/platform/paint/canvas_fixture.h"

using namespace canvas_test;

namespace {

class Controls : public CanvasTest {
protected:
    GameObject* ui = nullptr;

    // Creates the tray on first use and returns the same one afterwards, so all buttons of a test
    // share a canvas and tests without widgets get none.
    GameObject& interfaceRoot() {
        if (!ui) ui = &overlayCanvas("Tray", 1);
        return *ui;
    }
    // A button with its picture, far from the page.
    Button& button(const std::string& name, Vec2 at) {
        GameObject& o = element(interfaceRoot(), name, {80, 80}, at);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
};

}  // namespace

TEST_F(Controls, UndoAndRedoButtonsAreClickableOnlyWhenThereIsAStep) {
    makeCanvas();
    Button& undo = button("Undo", {-800, -400});
    Button& redo = button("Redo", {-700, -400});
    // The link is set before the first frame, since a missing canvas is reported at start.
    undo.gameObject().addComponent<UndoActiveButtonController>().Canvas = canvas;
    redo.gameObject().addComponent<RedoActiveButtonController>().Canvas = canvas;
    frame();
    EXPECT_FALSE(undo.interactable) << "a fresh canvas has nothing to undo";
    EXPECT_FALSE(redo.interactable);

    tapPage(25, 30);
    frame();
    EXPECT_TRUE(undo.interactable);
    EXPECT_FALSE(redo.interactable);

    // The button's offset (-800, -400) from the centre (960, 540) puts it at (160, 140) on the
    // screen.
    q.tap({960 - 800, 540 - 400});  // the undo button, through the pointer
    frames(2);
    EXPECT_EQ(shown(25, 30), kPaper);
    EXPECT_FALSE(undo.interactable);
    EXPECT_TRUE(redo.interactable);

    // Undo went through the pointer; redo calls click() directly, so its position plays no part
    // here.
    redo.click();
    frame();
    EXPECT_EQ(shown(25, 30), ink(0));
    EXPECT_TRUE(undo.interactable);
    EXPECT_FALSE(redo.interactable);
}

TEST_F(Controls, UndoAndRedoButtonsWithoutTheirCanvasSaySoOnceAndStayOff) {
    Button& undo = button("Undo", {0, 0});
    Button& redo = button("Redo", {100, 0});
    undo.gameObject().addComponent<UndoActiveButtonController>();
    redo.gameObject().addComponent<RedoActiveButtonController>();
    frames(3);
    // Three frames have run, yet the count is two: one message from each component and none from
    // the later frames.
    EXPECT_EQ(logCount("you have to provide link to the Canvas for this component"), 2) << "once for each, at start";
    EXPECT_FALSE(undo.interactable);
    // Switched on by hand so that the click gets through. The next frame switches it off again,
    // which shows that the state is set anew while running and not just at start.
    undo.interactable = true;
    undo.click();  // no canvas to ask: nothing happens
    frame();
    EXPECT_FALSE(undo.interactable);
}

TEST_F(Controls, ToggleHidesItsBackgroundWhileOn) {
    GameObject& o = element(interfaceRoot(), "Toggle", {80, 80});
    Toggle& t = o.addComponent<Toggle>();
    GameObject& background = element(o, "Background", {80, 80});
    // Here the picture sits on a child object, so the whole child can be deactivated without
    // touching the toggle.
    t.targetGraphic = &background.addComponent<Image>();
    o.addComponent<DisableToggleGraphicThenOn>();
    frame();

    for (bool on : {false, true, false, true}) {
        t.setIsOn(on);
        EXPECT_EQ(background.activeSelf(), !on) << "toggled " << (on ? "on" : "off");
    }

    // A background on the toggle's own object: only its picture goes, the toggle stays.
    GameObject& own = element(interfaceRoot(), "OwnToggle", {80, 80}, {200, 0});
    Image& picture = own.addComponent<Image>();
    Toggle& t2 = own.addComponent<Toggle>();
    t2.targetGraphic = &picture;
    own.addComponent<DisableToggleGraphicThenOn>();
    frame();
    // Switched off explicitly first, so that the following true is a real change whatever the
    // toggle's initial value.
    t2.setIsOn(false);
    t2.setIsOn(true);
    EXPECT_TRUE(own.activeSelf());
    EXPECT_FALSE(picture.enabled());
    t2.setIsOn(false);
    EXPECT_TRUE(picture.enabled());
}

TEST_F(Controls, SplitScreenCameraTakesHalfTheWidth) {
    Camera& cam = e.createObject("SplitCamera").addComponent<Camera>();
    cam.gameObject().addComponent<SplitScreenCameraAspectController>();
    frame();
    // Half of 1920 is 960, and 960 / 1080 is about 0.889; the height is not halved.
    EXPECT_NEAR(cam.aspect(), 960.0f / 1080.0f, 1e-5);
    EXPECT_NEAR(cam.aspect(), 0.889f, 1e-3);
}

TEST_F(Controls, FullScreenButtonPressedTwiceIsBackWhereItStarted) {
    // Both starting modes are tried, because the way back differs: window to full screen and back,
    // or the reverse.
    for (bool startFull : {false, true}) {
        e.services().screen->setResolution(1600, 900, startFull);
        Button& b = button(startFull ? "FromFull" : "FromWindow", {0, 0});
        b.gameObject().addComponent<FullScreenButtonController>();
        frame();
        b.click();
        EXPECT_EQ(e.services().screen->info().fullScreen, !startFull);
        b.click();
        ScreenInfo s = e.services().screen->info();
        // The size must survive the round trip too, not just the mode: 1600 x 900 has to come back
        // after the visit to the other mode.
        EXPECT_EQ(s.fullScreen, startFull);
        EXPECT_EQ(s.width, 1600);
        EXPECT_EQ(s.height, 900);
        // Both rounds place a button at the same spot, so the old one goes, with a frame to carry
        // that out, before the next is made.
        b.gameObject().destroy();
        frame();
    }
}

TEST_F(Controls, PageSelectorShowsItsPageOnTheCanvas) {
    makeCanvas();
    PageAssetRef other = testPage("other");
    GameObject& o = element(interfaceRoot(), "PageThumb", {80, 80}, {-800, 400});
    o.addComponent<Image>();
    auto& selector = o.addComponent<SetActivePageconfig>();
    selector.TintbookCanvas = canvas;
    selector.PageConfig = other;
    // Offset (-800, 400) from the centre (960, 540) is the screen point (160, 940).
    q.tap({160, 940});
    frame();
    EXPECT_EQ(canvas->shownPage(), other);
}

TEST(OpenSceneOnClick, TheNextSceneFindsNoPageSelected) {
    Engine e(EngineConfig{std::string(TATTOO_SOURCE_DIR) + "/data", 1});
    setUpGameEngine(e);
    // The scene is opened by name, so the build order has to be loaded before the click.
    e.scenes().loadBuildOrder();
    GameObject& o = e.createObject("Home");
    auto& open = o.addComponent<OpenSceneOnClickController>();
    open.SceneName = "Sandbox";
    // A page is selected beforehand; without it the empty selection at the end would prove
    // nothing.
    PaintCanvas::setSelectedPage(e, testPage());

    PointerEvent tap;
    open.onPointerClick(tap);
    // The click is followed by one frame, after which the new scene is the active one.
    e.frame(1.0 / 60);
    EXPECT_EQ(e.scenes().activeName(), "Sandbox");
    EXPECT_FALSE(PaintCanvas::selectedPage(e));
    e.shutdown();
}
