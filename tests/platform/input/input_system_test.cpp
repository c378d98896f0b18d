/*
 * Drives the input system through its queue and checks what the scene hears. Each test lays out
 * canvas elements or world objects, queues pointer and key reports on q, and calls frame(), during
 * which the reports are worked through and the handlers called. Recorder components note events as
 * name@frame, so the expected lists fix both order and frame; several reports before one frame()
 * are a different case from the same reports spread out. Positions are screen pixels with y
 * upwards, and {960, 540} is the centre of the 1920x1080 screen.
 */
#include <algorithm>
#include <stdexcept>

#include "platform/physics/box_collider.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace uitest;

namespace {

class InputTest : public UiTest {
protected:
    InputQueue q;
    InputSystem input{e, q};

    void SetUp() override { screen(1920, 1080); }
    void frame() { e.frame(1.0 / 60); }
    using Seen = std::vector<std::string>;
};

// Reads the back key from a frame step, where game code reads it.
class BackKeyWatcher : public Component {
public:
    std::vector<bool> seen;
    void onUpdate() override { seen.push_back(engine().services().backKeyDown); }
};

// Lies over the scene and takes the presses inside its area (all reports
// while `covering`), noting each report it is asked about.
class AreaOverlay : public ScreenOverlay {
public:
    // Both overlays in the test write to the same list, which gives the order of asking. It is
    // held by reference and must outlive them.
    AreaOverlay(std::string name, Rect area, std::vector<std::string>& asked) : name_(std::move(name)), area_(area), asked_(asked) {}
    bool covering = false;
    bool takePointer(const PointerInput& p) override {
        asked_.push_back(name_);
        return covering || (p.action == PointerAction::Down && area_.contains(p.position));
    }
    bool takeKey(const KeyInput&) override {
        asked_.push_back(name_ + " key");
        return covering;
    }

private:
    std::string name_;
    Rect area_;
    std::vector<std::string>& asked_;
};

}  // namespace

TEST_F(InputTest, OverlaysHearInputBeforeTheSceneTopmostFirst) {
    GameObject& root = canvas();
    GameObject& o = element(root, "button", {1920, 1080});
    o.addComponent<Image>();
    int clicks = 0;
    o.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    BackKeyWatcher& keys = e.createObject("watcher").addComponent<BackKeyWatcher>();
    std::vector<std::string> asked;
    AreaOverlay lower("lower", {0, 0, 200, 200}, asked), upper("upper", {100, 100, 200, 200}, asked);
    // The overlay added last is the topmost. Both are locals registered by pointer, so they are
    // removed before the test ends.
    e.addOverlay(&lower);
    e.addOverlay(&upper);

    struct Case {
        Vec2 at;
        Seen asked;  // of the press
        int clicks;
    };
    // {150, 150} lies in both areas: upper takes it and lower is not asked. {50, 50} lies only in
    // lower, so upper is asked first and declines. {960, 540} is in neither, and the button gets
    // its click.
    for (Case c : {Case{{150, 150}, {"upper"}, 0}, Case{{50, 50}, {"upper", "lower"}, 0}, Case{{960, 540}, {"upper", "lower"}, 1}}) {
        asked.clear();
        clicks = 0;
        q.pointerDown(c.at);
        frame();
        EXPECT_EQ(asked, c.asked) << c.at.x;
        q.pointerUp(c.at);
        frame();
        EXPECT_EQ(clicks, c.clicks) << c.at.x << ": what an overlay took never reaches the scene";
    }

    // A press the scene holds ends in the scene, whatever comes over it meanwhile.
    clicks = 0;
    q.pointerDown({960, 540});
    frame();
    // Covering starts between press and release, yet the release still makes a click; the tap
    // after it is a new press and is taken.
    upper.covering = true;
    q.pointerUp({960, 540});
    frame();
    EXPECT_EQ(clicks, 1);
    q.tap({960, 540});
    frame();
    EXPECT_EQ(clicks, 1) << "a covering overlay takes every new press";

    asked.clear();
    q.keyDown(Key::Escape);
    frame();
    EXPECT_EQ(asked, (Seen{"upper key"}));
    e.removeOverlay(&upper);
    q.keyDown(Key::Escape);
    frame();
    EXPECT_EQ(keys.seen.back(), true) << "with the covering overlay gone, the back key is the game's again";
    // Two Escapes were sent but the flag was seen once: the covered one never reached the game.
    EXPECT_EQ(std::count(keys.seen.begin(), keys.seen.end(), true), 1);
    e.removeOverlay(&lower);
}

TEST_F(InputTest, TapClicksTheTopmostHandlerAndDisabledControlsStillBlock) {
    GameObject& root = canvas();
    GameObject& lowerObject = element(root, "lower", {400, 400});
    lowerObject.addComponent<Image>();
    Button& lower = lowerObject.addComponent<Button>();
    int lowerClicks = 0;
    lower.onClick.addListener([&] { ++lowerClicks; });
    // A label inside the button is what the pointer lands on; the click goes up to the button.
    GameObject& label = element(lowerObject, "label", {100, 40}, {150, 0});
    label.addComponent<Text>().raycastTarget = true;

    // The label is 100 wide and centred 150 right of the middle, so it spans x 1060 to 1160 and
    // takes this hit.
    q.tap({960 + 150, 540});
    frame();
    EXPECT_EQ(lowerClicks, 1);

    GameObject& upperObject = element(root, "upper", {100, 100});
    upperObject.addComponent<Image>();
    Button& upper = upperObject.addComponent<Button>();
    upper.interactable = false;
    int upperClicks = 0;
    upper.onClick.addListener([&] { ++upperClicks; });
    q.tap({960, 540});
    frame();
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 1);  // the disabled button was on top
}

TEST_F(InputTest, DragSequenceBeginsPastTheThresholdAndDragsOnlyOnMovingFrames) {
    GameObject& root = canvas();
    GameObject& o = element(root, "pad", {400, 400});
    o.addComponent<Image>();
    Recorder& r = o.addComponent<Recorder>();

    q.pointerDown({960, 540});  // frame 1
    frame();
    q.pointerMove({965, 540});  // 5 px: still a press
    frame();
    q.pointerMove({980, 540});
    q.pointerMove({990, 540});  // 30 px: a drag
    frame();
    frame();  // held still
    q.pointerMove({1000, 550});
    frame();
    q.pointerUp({1000, 550});  // frame 6
    frame();

    // Frame 2 is silent because 5 px is under the threshold. The two moves of frame 3 merge into
    // one drag, frame 4 has no movement and so no drag, and the release gives end instead of
    // click.
    EXPECT_EQ(r.seen, (Seen{"down@1", "begin@3", "drag@3", "drag@5", "up@6", "end@6"}));
    const PointerEvent& drag5 = r.events[3];
    // Movement since the last drag, from {990, 540} to {1000, 550}, while pressPosition keeps the
    // start.
    expectNear(drag5.delta, {10, 10});
    expectNear(drag5.pressPosition, {960, 540});
    EXPECT_TRUE(drag5.dragging);
    EXPECT_EQ(drag5.pressed.get(), &o);

    // Wobbling inside the threshold is still a click.
    r.seen.clear();
    q.pointerDown({960, 540});
    // 6 across and 4 up is about 7.2 px, under the 10 px threshold at this screen size.
    q.pointerMove({966, 544});
    frame();
    q.pointerUp({966, 544});
    frame();
    EXPECT_EQ(r.seen, (Seen{"down@7", "up@8", "click@8"}));
}

TEST_F(InputTest, ThresholdScalesWithTheScreen) {
    GameObject& root = canvas();
    GameObject& pad = element(root, "pad", {2000, 2000});
    pad.addComponent<Image>();
    Recorder& r = pad.addComponent<Recorder>();
    screen(1280, 720);  // 10 px at 1920x1080 is 6.7 here
    EXPECT_NEAR(input.dragThresholdPixels(), 20.0f / 3, 1e-3f);
    // 8 px passes the 6.7 px threshold here but would not at 1920x1080. With all three reports in
    // one frame the full sequence still comes out in order.
    q.pointerDown({640, 360});
    q.pointerMove({648, 360});
    q.pointerUp({648, 360});
    frame();
    EXPECT_EQ(r.seen, (Seen{"down@1", "begin@1", "drag@1", "up@1", "end@1"}));
}

TEST_F(InputTest, DragStartingOnAButtonScrollsTheListAroundIt) {
    GameObject& root = canvas();
    GameObject& view = element(root, "view", {400, 200});  // y 440..640
    view.addComponent<Image>();
    ScrollRect& scroll = view.addComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    GameObject& content = element(view, "content", {400, 600}, {0, -200}, {0.5f, 1}, {0.5f, 1});  // top edge on the view's top
    scroll.content = &content;
    GameObject& buttonObject = element(content, "item", {300, 80}, {0, -100}, {0.5f, 1}, {0.5f, 0.5f});
    buttonObject.addComponent<Image>();
    Button& button = buttonObject.addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    content.transform.localPosition = {0, 0, 0};
    // Taken with the list at its start, and reused for the last tap once the list is put back
    // there.
    Vec2 item = screenRect(buttonObject)->center();

    q.pointerDown(item);
    frame();
    EXPECT_TRUE(button.pressed());
    q.pointerMove(item + Vec2{0, 100});
    frame();
    EXPECT_FLOAT_EQ(content.transform.localPosition.y, 100);
    EXPECT_FLOAT_EQ(content.transform.localPosition.x, 0);  // horizontal is off
    q.pointerMove(item + Vec2{0, 1000});                    // far past the end: the list stops at its bottom
    q.pointerUp(item + Vec2{0, 1000});
    frame();
    // Content of 600 in a view of 200 leaves 400 to scroll, so the 1000 px pull stops there. The
    // drag also cost the button its press, hence no click.
    EXPECT_FLOAT_EQ(content.transform.localPosition.y, 400);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(clicks, 0);

    // The button now sits 400 px above its start, more than the view's height of 200, so its
    // centre is outside.
    q.tap(screenRect(buttonObject)->center());
    frame();
    EXPECT_EQ(clicks, 0);  // scrolled out of the view: not there to click
    content.transform.localPosition = {0, 0, 0};
    q.tap(item);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ColliderPressHearsEveryHeldFrameUntilRelease) {
    mainCamera({0, 0, -10}, 5);  // 108 px a unit
    GameObject& machine = e.createObject("machine");
    machine.transform.localPosition = {1, 0, 0};
    machine.addComponent<BoxCollider2D>();
    Recorder& r = machine.addComponent<Recorder>();
    Vec2 at = *screenPointOf(e, machine);
    expectNear(at, {1068, 540});

    q.pointerDown(at);
    frame();
    frame();
    frame();
    q.pointerMove(at + Vec2{30, 0});
    frame();
    q.pointerUp(at + Vec2{30, 0});
    frame();
    frame();
    // A held event comes in each frame between the press frame and the release frame, even when
    // the pointer is still. In frame 4 it follows begin and drag. The sixth frame adds nothing.
    EXPECT_EQ(r.seen, (Seen{"down@1", "held@2", "held@3", "begin@4", "drag@4", "held@4", "up@5", "end@5"}));
    EXPECT_NEAR(r.events[0].worldPosition.x, 1, 1e-4f);
    expectNear(r.events[5].delta, {30, 0});

    // The interface lies over the world: a panel in front takes the press.
    GameObject& root = canvas();
    element(root, "panel", {1920, 1080}).addComponent<Image>();
    r.seen.clear();
    q.tap(at);
    frame();
    EXPECT_TRUE(r.seen.empty());
}

TEST_F(InputTest, KeysSetTheBackFlagForOneFrameAndMoveTheSelection) {
    BackKeyWatcher& w = e.createObject("watcher").addComponent<BackKeyWatcher>();
    q.keyDown(Key::Escape);
    frame();
    frame();
    q.keyDown(Key::Back, /*repeat*/ true);  // a held key is not a new press
    frame();
    q.keyDown(Key::Back);
    frame();
    // One entry per frame: Escape, an idle frame, a repeated Back, a fresh Back. Both keys set the
    // flag, and it falls by itself a frame later.
    EXPECT_EQ(w.seen, (std::vector<bool>{true, false, false, true}));

    GameObject& root = canvas();
    GameObject& o = element(root, "menu", {100, 100});
    o.addComponent<Image>();
    Recorder& r = o.addComponent<Recorder>();
    q.keyDown(Key::Left);  // nothing selected yet
    frame();
    EXPECT_TRUE(r.seen.empty());
    // The tap selects the menu. Reports are handled in queue order, so the keys behind it in the
    // same frame already find a selection.
    q.tap({960, 540});
    q.keyDown(Key::Left);
    q.keyDown(Key::Up, true);
    frame();
    ASSERT_EQ(r.events.size(), 5u);  // down, up, click, move, move
    expectNear(r.events[3].moveDirection, {-1, 0});
    expectNear(r.events[4].moveDirection, {0, 1});
}

TEST_F(InputTest, MouseReportsMadeUpFromTouchesAreDroppedUnlessAsked) {
    GameObject& root = canvas();
    GameObject& pad = element(root, "pad", {400, 400});
    pad.addComponent<Image>();
    Recorder& r = pad.addComponent<Recorder>();
    // Builds the reports by hand to set synthesizedFromTouch, the mark that the default setting
    // filters on.
    auto syntheticTap = [&] {
        for (PointerAction a : {PointerAction::Down, PointerAction::Up}) {
            PointerInput p{a, {960, 540}};
            p.synthesizedFromTouch = true;
            q.push(p);
        }
    };
    syntheticTap();
    frame();
    EXPECT_TRUE(r.seen.empty());

    q.pointerDown({960, 540}, /*fromTouch*/ true);
    frame();
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_TRUE(r.events[0].fromTouch);
    q.pointerUp({960, 540}, true);
    frame();

    input.ignoreTouchMouseEvents = false;
    r.seen.clear();
    syntheticTap();
    frame();
    // Frames whose reports were dropped still count: the dropped tap was frame 1, the touch press
    // 2, its release 3.
    EXPECT_EQ(r.seen, (Seen{"down@4", "up@4", "click@4"}));
}

TEST_F(InputTest, ScriptsTapObjectsByPath) {
    GameObject& root = canvas();
    GameObject& play = element(root, "Play", {200, 100}, {300, -200});
    play.addComponent<Image>();
    int clicks = 0;
    play.addComponent<Button>().onClick.addListener([&] { ++clicks; });

    expectNear(*q.screenPointOf(e, "Canvas/Play"), {1260, 340});
    EXPECT_TRUE(q.tapObject(e, "Canvas/Play"));
    frame();
    EXPECT_EQ(clicks, 1);

    play.setActive(false);
    EXPECT_FALSE(q.screenPointOf(e, "Canvas/Play").has_value());
    EXPECT_FALSE(q.tapObject(e, "Canvas/Missing"));
    // A tap on a path that gives no object queues nothing, not even a press.
    EXPECT_TRUE(q.empty());

    // World objects need a camera to be on the screen at all.
    GameObject& chair = e.createObject("Chair");
    EXPECT_FALSE(q.screenPointOf(e, "Chair").has_value());
    mainCamera({0, 0, -10}, 5);
    chair.transform.localPosition = {-2, 1, 0};
    expectNear(*q.screenPointOf(e, "Chair"), {960 - 216, 540 + 108});
}

TEST_F(InputTest, AFailingHandlerIsLoggedAndALostReleaseDoesNotStickThePress) {
    struct Throws : Recorder {
        void onPointerDown(PointerEvent& e) override {
            // Noted before throwing, so the call shows in seen although it fails.
            note("down", e);
            throw std::runtime_error("boom");
        }
    };
    GameObject& root = canvas();
    GameObject& o = element(root, "pad", {400, 400});
    o.addComponent<Image>();
    Throws& t = o.addComponent<Throws>();
    uint64_t logged = e.log().count();

    q.pointerDown({960, 540});
    frame();
    EXPECT_GT(e.log().count(), logged);
    // The release never came; the next press ends the old one first.
    q.pointerDown({970, 540});
    q.pointerUp({970, 540});
    frame();
    // The first up and click in frame 2 close the press from frame 1, before the new down. That
    // down throws as well, yet its up and click follow: a failing handler does not cancel the
    // press.
    EXPECT_EQ(t.seen, (Seen{"down@1", "up@2", "click@2", "down@2", "up@2", "click@2"}));
    EXPECT_FALSE(input.pointerHeld());
}
