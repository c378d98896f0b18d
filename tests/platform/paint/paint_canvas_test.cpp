#include <filesystem>
#include <fstream>

#include "platform/image/png.h"
#include "platform/paint/page_button.h"
#include "tests/platform/paint/canvas_fixture.h"
#include "tests/platform/paint/paint_test_support.h"
#include "tests/support/png_decode.h"

using namespace canvas_test;

// The circle's outline passes through (25, 15), so (25, 17) probes the fill close to its edge
// while (5, 5) and (75, 30) probe the two regions it must not leak into.
TEST_F(CanvasTest, TapFillsTheRegionUnderTheFingerAndStopsAtTheOutline) {
    makeCanvas();
    canvas->SelectColour(2);
    tapPage(25, 30);  // inside the circle

    EXPECT_EQ(shown(25, 30), ink(2));
    EXPECT_EQ(shown(25, 17), ink(2)) << "the whole region, up to its edge";
    EXPECT_EQ(shown(5, 5), kPaper) << "the left half outside the circle";
    EXPECT_EQ(shown(75, 30), kPaper) << "beyond the line";
    EXPECT_EQ(shown(25, 15), kInk) << "the outline stays on top";
    EXPECT_EQ(shown(50, 30), kInk);
    EXPECT_TRUE(canvas->canUndo());

    // Taps on the outline or beside the page change nothing.
    for (Vec2 at : {Vec2{50, 30}, Vec2{-3, 30}, Vec2{130, 30}}) {
        // A colour other than the first fill's, so a tap that did paint would show up as a wrong
        // pixel as well as an extra undo step.
        canvas->SelectColour(5);
        tapPage(at.x, at.y);
    }
    // Still the single step of the first fill: a tap that paints nothing must not leave an empty
    // step for Undo to use up.
    EXPECT_EQ(canvas->currentPage()->undoSteps(), 1u);
    EXPECT_EQ(shown(5, 5), kPaper);
}

TEST_F(CanvasTest, BrushAndEraserStrokesCrossRegions) {
    makeCanvas();
    canvas->SelectTool(int(PaintTool::Brush));
    canvas->SelectColour(1);
    canvas->SelectBrushSize(3);  // 32 px: wide enough to reach the circle and the far side
    // With a radius of 16 the stroke reaches (30, 18), about 14 px from its start at (40, 8), but
    // not (80, 8), which is 18 px past its end.
    dragPage({40, 8}, {62, 8});

    EXPECT_EQ(shown(40, 8), ink(1));
    EXPECT_EQ(shown(47, 8), ink(1));
    EXPECT_EQ(shown(50, 8), kInk) << "the line stays on top";
    EXPECT_EQ(shown(55, 8), ink(1)) << "beyond the line";
    EXPECT_EQ(shown(62, 8), ink(1));
    EXPECT_EQ(shown(30, 18), ink(1)) << "inside the circle too";
    EXPECT_EQ(shown(80, 8), kPaper) << "beyond the brush";
    EXPECT_EQ(canvas->currentPage()->undoSteps(), 1u) << "one stroke, one step";

    // The eraser is the same brush bringing the paper back, across the line too.
    canvas->SelectTool(int(PaintTool::Eraser));
    canvas->SelectBrushSize(1);
    dragPage({40, 8}, {60, 8}, 4);
    EXPECT_EQ(shown(42, 8), kPaper);
    EXPECT_EQ(shown(58, 8), kPaper);
    // This point is 6 px below the eraser's path: the wide brush covered it, the smaller eraser
    // must not.
    EXPECT_EQ(shown(40, 14), ink(1)) << "beyond the eraser";
    EXPECT_EQ(canvas->currentPage()->undoSteps(), 2u);
}

TEST_F(CanvasTest, UndoAndRedoWalkBackAndForthAcrossFillsAndStrokes) {
    makeCanvas();
    canvas->SelectColour(0);
    tapPage(25, 30);
    canvas->SelectTool(int(PaintTool::Brush));
    canvas->SelectColour(3);
    canvas->SelectBrushSize(1);
    dragPage({60, 10}, {90, 10});

    struct Step {
        const char* what;
        bool undo;  // else redo
        paint::Rgba circle, stroke;
        bool canUndo, canRedo;
    };
    const Step steps[] = {
        {"undo the stroke", true, ink(0), kPaper, true, true},         {"undo the fill", true, kPaper, kPaper, false, true},
        {"undo with nothing left", true, kPaper, kPaper, false, true}, {"redo the fill", false, ink(0), kPaper, true, true},
        {"redo the stroke", false, ink(0), ink(3), true, false},       {"redo with nothing left", false, ink(0), ink(3), true, false},
    };
    for (const Step& s : steps) {
        if (s.undo)
            canvas->Undo();
        else
            canvas->Redo();
        SCOPED_TRACE(s.what);
        EXPECT_EQ(shown(25, 30), s.circle);
        EXPECT_EQ(shown(75, 10), s.stroke);
        EXPECT_EQ(canvas->canUndo(), s.canUndo);
        EXPECT_EQ(canvas->canRedo(), s.canRedo);
    }

    // A new step after an undo drops what could be redone.
    canvas->Undo();
    canvas->SelectTool(int(PaintTool::Fill));
    tapPage(75, 40);
    EXPECT_FALSE(canvas->canRedo());
}

TEST_F(CanvasTest, ThePictureIsResentOnlyWhereThePageChanged) {
    makeCanvas();
    PixelBuffer& px = *canvas->pixels();
    px.clearDirty();  // as a drawer does after sending it all
    // The version a texture would remember after uploading everything. It is read after
    // clearDirty, so the next change is the first one counted against it.
    uint64_t sent = px.version;
    tapPage(25, 30);
    PixelRect changed = px.changedSince(sent);
    EXPECT_FALSE(changed.empty());
    // The circle spans 25 - 15 to 25 + 15, which is 31 px, so 32 bounds the rectangle without
    // tying the test to the exact edge pixels.
    EXPECT_LE(changed.w, 32);
    EXPECT_LE(changed.h, 32) << "the circle's bounds, not the page";
    // A reader that is already at the current version has nothing to fetch.
    EXPECT_EQ(px.changedSince(px.version), PixelRect{});
    // The dirty rectangle only covers changes since the last clear. For a version older than that
    // it cannot say what changed, so the whole 100 x 60 picture is the answer.
    EXPECT_EQ(px.changedSince(sent - 1), (PixelRect{0, 0, 100, 60})) << "a texture that missed a clear takes everything";
}

TEST_F(CanvasTest, BadChoicesAndPagesAreRefusedAndChangeNothing) {
    makeCanvas();
    canvas->SelectColour(4);
    canvas->SelectTool(int(PaintTool::Brush));
    canvas->SelectBrushSize(2);
    int errors = errorCount();

    canvas->SelectColour(-1);
    canvas->SelectColour(int(paint::defaultPalette().size()));
    canvas->SelectTool(3);
    canvas->SelectTool(-7);
    canvas->SelectBrushSize(int(paint::kBrushDiameters.size()));
    canvas->ShowPage(nullptr);
    for (const char* file : {"../../secrets.json", "/etc/passwd", "pages/../scenes/build.json", "pages/no_such_page.json", "pages/x.txt"})
        canvas->ShowPageFile(file);

    EXPECT_EQ(canvas->colour, 4);
    EXPECT_EQ(canvas->currentTool(), PaintTool::Brush);
    EXPECT_EQ(canvas->brushRadius(), 8);
    EXPECT_EQ(canvas->shownPage()->config().name, "test_page");
    EXPECT_EQ(errorCount() - errors, 11) << "each refusal is in the log";

    // Bad choices in scene data are put right at start, with a word in the log.
    GameObject& o = element(*canvasRoot, "Other", {100, 100}, {0, 400});
    PaintCanvas& other = o.addComponent<PaintCanvas>();
    other.tool = 9;
    other.colour = 300;
    other.brushSize = -2;
    frame();
    EXPECT_EQ(other.currentTool(), PaintTool::Fill);
    EXPECT_EQ(other.colour, 0);
    EXPECT_EQ(other.brushSize, 1);
}

// Paint and undo history belong to the page, not to the canvas: switching away must hide both and
// switching back must bring both back.
TEST_F(CanvasTest, ShowPageKeepsWhatWasPaintedOnEachPageAndSelectsIt) {
    PageAssetRef first = testPage("first"), second = testPage("second");
    makeCanvas(first);
    EXPECT_EQ(PaintCanvas::selectedPage(e), first) << "the page shown is the selection";
    tapPage(25, 30);
    canvas->ShowPage(second);
    EXPECT_EQ(PaintCanvas::selectedPage(e), second);
    EXPECT_EQ(shown(25, 30), kPaper) << "a fresh page";
    EXPECT_FALSE(canvas->canUndo());
    canvas->ShowPage(first);
    // No colour was selected in this test, so the fill used ink 0.
    EXPECT_EQ(shown(25, 30), ink(0)) << "the first page as it was left";
    EXPECT_TRUE(canvas->canUndo());
}

// A data folder of page files: one good, one that does not parse.
class CanvasPageFileTest : public CanvasTest {
protected:
    CanvasPageFileTest() : CanvasTest(EngineConfig{paint_test::scratchDir("page_files").string()}) {
        std::filesystem::create_directories(e.dataRoot() + "/pages");
        std::ofstream(e.dataRoot() + "/pages/good.json") << R"({"name": "good", "width": 40, "height": 20})";
        std::ofstream(e.dataRoot() + "/pages/broken.json") << R"({"name": "broken", "width": 40)";
    }
    ~CanvasPageFileTest() override { std::filesystem::remove_all(e.dataRoot()); }
};

// A scene names every page, so a page file is read when it is first shown: a
// broken one loads with the scene and is refused, with its reason, when shown;
// a missing one is the scene's error.
TEST_F(CanvasPageFileTest, APageFileIsReadWhenItIsFirstShown) {
    PageAssetRef good = e.assets().get<PageAsset>("pages/good.json");
    PageAssetRef broken = e.assets().get<PageAsset>("pages/broken.json");
    EXPECT_THROW(e.assets().get<PageAsset>("pages/missing.json"), AssetError);
    for (int twice = 0; twice < 2; ++twice) {
        try {
            broken->config();
            ADD_FAILURE() << "a page that does not parse has no config";
        } catch (const AssetError& ex) {
            EXPECT_NE(std::string(ex.what()).find("broken.json: invalid JSON"), std::string::npos) << ex.what();
        }
    }

    makeCanvas(good);
    EXPECT_EQ(canvas->currentPage()->width(), 40);
    int errors = errorCount();
    canvas->ShowPage(broken);
    EXPECT_EQ(errorCount(), errors + 1);
    EXPECT_EQ(canvas->shownPage(), good) << "the canvas keeps its page";
}

// A run with a save folder: paintings go into its "paintings" folder.
class CanvasSaveTest : public CanvasTest {
protected:
    // scratchDir empties the folder before use, so the numbers in the saved file names start from
    // 1 on every run.
    CanvasSaveTest() : CanvasTest(EngineConfig{"", 1, paint_test::scratchDir("canvas_save").string()}) {}
    // The path is asked for here because a derived destructor's body runs before the base fixture
    // is torn down.
    ~CanvasSaveTest() override { std::filesystem::remove_all(e.saveFolder()); }
};

TEST_F(CanvasSaveTest, SavePngWritesOurOwnNamesInsideTheSaveFolder) {
    const std::filesystem::path dir = std::filesystem::path(e.saveFolder()) / "paintings";
    // The page name holds path separators and dots, which must not steer the file out of the
    // paintings folder.
    makeCanvas(testPage("../../up and away"));
    tapPage(25, 30);

    // The two saves run from left to right, so a gets the first number and b the next.
    std::string a = canvas->savePainting(), b = canvas->savePainting();
    EXPECT_EQ(std::filesystem::path(a).parent_path(), dir);
    // The six characters of "../../" become six underscores and the spaces become one each, then
    // the number and extension follow.
    EXPECT_EQ(std::filesystem::path(a).filename(), "______up_and_away_1.png");
    EXPECT_EQ(std::filesystem::path(b).filename(), "______up_and_away_2.png") << "a second save does not overwrite the first";
    EXPECT_EQ(logCount("Saved the painting to " + a), 1);

    image::PngImage png;
    ASSERT_TRUE(testing_support::readPng(a, png));
    EXPECT_EQ(png.width, 100);
    // The file holds the page's composite, byte for byte, with no loss on the way through PNG.
    EXPECT_EQ(png.rgba, canvas->currentPage()->composite());

    // A folder that cannot be made: an error, no file, nothing else lost.
    std::filesystem::remove_all(dir);
    // The temporary stream closes at the end of this statement, so a regular file already occupies
    // the folder's path when savePainting tries to use it.
    std::ofstream(dir) << "a file where the folder would go";
    int errors = errorCount();
    // An empty path is how savePainting tells its caller that nothing was written; the reason goes
    // to the log.
    EXPECT_EQ(canvas->savePainting(), "");
    EXPECT_EQ(errorCount(), errors + 1);
    EXPECT_TRUE(canvas->canUndo());
}

// The plain fixture sets no save folder, and that must end in one logged error and an empty path,
// not in a file somewhere else.
TEST_F(CanvasTest, ARunWithoutASaveFolderSavesNothing) {
    makeCanvas(testPage());
    int errors = errorCount();
    EXPECT_EQ(canvas->savePainting(), "");
    EXPECT_EQ(errorCount(), errors + 1);
}

// The page button opens the view the director asks for and keeps the studio's
// interface from taking the touches meant for the page.
TEST_F(CanvasTest, PageButtonOpensThePageAndSilencesTheInterfaceUntilClosed) {
    GameObject& ui = overlayCanvas("Interface");
    // The offset is from the centre of a 1920 x 1080 screen: 960 - 700 and 540 - 400 give (260,
    // 140), the point tapped further down.
    GameObject& buttonObject = element(ui, "Next", {200, 100}, {-700, -400});
    Image& buttonImage = buttonObject.addComponent<Image>();
    Button& next = buttonObject.addComponent<Button>();
    int clicks = 0;
    next.onClick.addListener([&] { ++clicks; });
    // This panel is inactive when the painting opens, which is why its image is expected to keep
    // its raycasts while the visible button loses them.
    GameObject& successPanel = element(ui, "Success", {300, 300});
    Image& panelImage = successPanel.addComponent<Image>();
    successPanel.setActive(false);

    // The tray sits inside the interface; its buttons keep their touches.
    GameObject& tray = element(ui, "Tray", {100, 100}, {800, 400});
    tray.setActive(false);
    Image& swatch = element(tray, "Swatch", {50, 50}).addComponent<Image>();

    // The canvas starts with no page and hidden, so whatever it shows later must have come through
    // the button.
    makeCanvas(nullptr);
    canvasRoot->setActive(false);
    GameObject& holder = e.createObject("PaintingButton");
    PageButton& button = holder.addComponent<PageButton>();
    button.canvas = canvas;
    button.paintingView = &tray;
    button.paintingPage = canvasRoot;
    button.mainInterface = &ui;
    button.closeWhenShown = {&successPanel};
    // The button publishes itself when it starts, and that takes a frame; instance() is used from
    // here on.
    frame();
    ASSERT_EQ(PageButton::instance(e), &button) << "published when it starts";

    PageAssetRef page = testPage("from_the_director");
    // The page is handed over before the click, because Click opens whatever page is set at that
    // moment and refuses when there is none.
    PageButton::instance(e)->setPage(page);
    PageButton::instance(e)->Click();
    frame();
    EXPECT_EQ(PaintCanvas::selectedPage(e), page);
    EXPECT_TRUE(canvasRoot->activeInHierarchy());
    EXPECT_TRUE(tray.activeInHierarchy());
    EXPECT_EQ(canvas->shownPage(), page);
    EXPECT_FALSE(buttonImage.raycastTarget);
    EXPECT_TRUE(swatch.raycastTarget) << "the tray's own controls";
    EXPECT_TRUE(panelImage.raycastTarget) << "a panel shown later takes touches";
    EXPECT_TRUE(ui.activeInHierarchy()) << "the studio stays in sight";
    // The tap lands right on the Next button, whose image no longer takes raycasts, so the click
    // count must stay at zero.
    q.tap({260, 140});
    frame();
    EXPECT_EQ(clicks, 0);

    // The level's success panel opening closes the painting by itself.
    successPanel.setActive(true);
    // Nobody calls Close here: the button sees the opened panel during the frame, then hides the
    // page and the tray and gives the touches back.
    frame();
    EXPECT_FALSE(canvasRoot->activeSelf());
    EXPECT_FALSE(tray.activeSelf());
    EXPECT_TRUE(buttonImage.raycastTarget);
    successPanel.setActive(false);
    q.tap({260, 140});
    frame();
    // The same tap as before now counts, which proves that the raycasts really came back and not
    // only the flag.
    EXPECT_EQ(clicks, 1);

    // A panel of keepPageWhenShown (the success panel) takes the tray away and
    // gives the touches back, but the finished page stays in sight, painted on
    // no more, and still steps aside for hideWhileShown.
    GameObject& donePanel = element(ui, "Done", {300, 300});
    donePanel.setActive(false);
    GameObject& ratePanel = element(ui, "Rate", {300, 300});
    ratePanel.setActive(false);
    button.keepPageWhenShown = {&donePanel};
    button.hideWhileShown = {&ratePanel};
    button.Click();
    frame();
    // Stops here if the painting did not reopen, since a tray that was already hidden would make
    // the next checks pass for nothing.
    ASSERT_TRUE(tray.activeSelf());
    donePanel.setActive(true);
    frame();
    EXPECT_FALSE(tray.activeSelf());
    EXPECT_TRUE(canvasRoot->activeSelf()) << "the finished page stays";
    EXPECT_TRUE(button.pageKept());
    // The page object stays active while the canvas component on it does not, so the picture
    // remains visible but takes no more paint.
    EXPECT_FALSE(canvas->isActiveAndEnabled()) << "nothing paints on it any more";
    EXPECT_TRUE(buttonImage.raycastTarget);
    ratePanel.setActive(true);
    frame();
    // Being kept does not override hideWhileShown: the page goes while the rate panel is up and
    // returns afterwards, still kept.
    EXPECT_FALSE(canvasRoot->activeSelf()) << "it steps aside for a panel over it";
    ratePanel.setActive(false);
    frame();
    EXPECT_TRUE(canvasRoot->activeSelf());
    // Close ends the kept state as well, and does so at once, with no frame needed before the
    // checks.
    button.Close();
    EXPECT_FALSE(canvasRoot->activeSelf());
    EXPECT_FALSE(button.pageKept());
    donePanel.setActive(false);
    // Both lists are emptied so that the panels above play no part in the remaining cases.
    button.keepPageWhenShown.clear();
    button.hideWhileShown.clear();

    // With deactivateInterface the interface goes and comes back (here the
    // tray is inside it, so it cannot go: only its raycasts do).
    button.paintingView = nullptr;
    button.deactivateInterface = true;
    // No frame runs between these calls and their checks: Click and Close switch the interface at
    // once.
    button.Click();
    EXPECT_FALSE(ui.activeSelf());
    button.Close();
    EXPECT_TRUE(ui.activeSelf());

    // Without a page the click is refused and nothing opens.
    button.page = nullptr;
    // Taken just before the click, so that exactly one new error can be put down to the missing
    // page.
    int errors = errorCount();
    button.Click();
    EXPECT_FALSE(canvasRoot->activeSelf());
    EXPECT_EQ(errorCount(), errors + 1);
}

// The pause button keeps its touches over the painting, and the pause panel,
// which the page would cover, has the page step aside while it is open.
TEST_F(CanvasTest, PageButtonKeepsThePauseButtonLiveAndStepsAsideForThePausePanel) {
    GameObject& ui = overlayCanvas("Interface");
    Image& pauseButton = element(ui, "PauseButton", {100, 100}, {-850, 450}).addComponent<Image>();
    Image& other = element(ui, "Other", {100, 100}, {-700, -400}).addComponent<Image>();
    GameObject& pausePanel = element(ui, "PausePanel", {300, 300});
    pausePanel.setActive(false);

    makeCanvas(nullptr);
    canvasRoot->setActive(false);
    PageButton& button = e.createObject("PaintingButton").addComponent<PageButton>();
    button.canvas = canvas;
    button.paintingPage = canvasRoot;
    button.mainInterface = &ui;
    // keepTouches names objects, not images: the image on the listed object stays a raycast target
    // while its neighbour under the same interface is silenced.
    button.keepTouches = {&pauseButton.gameObject()};
    button.hideWhileShown = {&pausePanel};
    button.setPage(testPage("paused"));
    frame();
    button.Click();
    frame();
    EXPECT_TRUE(pauseButton.raycastTarget);
    EXPECT_FALSE(other.raycastTarget);
    tapPage(25, 30);
    const paint::Rgba painted = shown(25, 30);
    // If the tap had painted nothing, the later comparison with this colour would hold even for a
    // page that lost its paint.
    ASSERT_NE(painted, kPaper);

    pausePanel.setActive(true);
    frame();
    EXPECT_FALSE(canvasRoot->activeSelf()) << "the page steps aside for the panel";
    pausePanel.setActive(false);
    frames(2);
    EXPECT_TRUE(canvasRoot->activeSelf());
    EXPECT_EQ(shown(25, 30), painted) << "painted as it was left";
    button.Close();
    // Opening and closing the panel after Close must not bring the page back: only a page hidden
    // while open may return when the panel goes.
    pausePanel.setActive(true);
    frame();
    pausePanel.setActive(false);
    frame();
    EXPECT_FALSE(canvasRoot->activeSelf()) << "a closed painting stays closed";
}

TEST_F(CanvasTest, AHiddenCanvasTakesTheSelectedPageWhenShown) {
    makeCanvas(testPage("default"));
    canvasRoot->setActive(false);
    PageAssetRef chosen = testPage("chosen");
    // The selection changes while the canvas is hidden and still holds its default page. No frame
    // runs after it is shown, so the chosen page must be in place by the time setActive returns.
    PaintCanvas::setSelectedPage(e, chosen);
    canvasRoot->setActive(true);
    EXPECT_EQ(canvas->shownPage(), chosen);
}

// The painting camera looking at a page laid out in the world.
class ScreenCameraTest : public CanvasTest {
protected:
    Camera* cam = nullptr;
    PaintScreenCamera* screenCamera = nullptr;

    void SetUp() override {
        GameObject& camObject = e.createObject("PaintCamera");
        // Starts off centre and much too close, so the fit has to correct both position and size.
        // The depth of -10 is the one value it must leave alone.
        camObject.transform.localPosition = {990, 1003, -10};
        cam = &camObject.addComponent<Camera>();
        cam->orthographicSize = 5;
        GameObject& world = e.createObject("PageCanvas");
        world.rect = RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 60}};
        world.transform.localPosition = {1000, 1000, 0};
        Canvas& c = world.addComponent<Canvas>();
        c.renderMode = RenderMode::WorldSpace;
        c.worldCamera = cam;
        GameObject& page = world.createChild("Page");
        // Anchors at opposite corners with no extra size make the page fill its 100 x 60 parent,
        // so one world unit is one page pixel.
        page.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
        canvas = &page.addComponent<PaintCanvas>();
        // The page is set before the frame at the end of SetUp, so canvas and camera start with
        // something to frame.
        canvas->page = testPage();
        screenCamera = &camObject.addComponent<PaintScreenCamera>();
        screenCamera->canvas = canvas;
        frame();
    }
};

TEST_F(ScreenCameraTest, FramesThePageAndRefitsOnlyWhenTheScreenOrAreaChanges) {
    // 100 x 60 units with a 5% margin a side on a 16:9 screen: the height decides.
    EXPECT_NEAR(cam->orthographicSize, 33, 1e-3);
    EXPECT_NEAR(cam->gameObject().transform.localPosition.x, 1000, 1e-3);
    EXPECT_NEAR(cam->gameObject().transform.localPosition.y, 1000, 1e-3);
    EXPECT_FLOAT_EQ(cam->gameObject().transform.localPosition.z, -10);
    // The middle of the screen must map to the middle of the page, which ties the camera's fit to
    // the way touches are turned into page pixels.
    auto centre = canvas->screenToPage({960, 540});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 50, 1e-2);
    EXPECT_NEAR(centre->y, 30, 1e-2);

    // A size set from outside (the tattoo-size slider) is put right by the end of the frame.
    cam->orthographicSize = 90;
    frames(1);
    EXPECT_NEAR(cam->orthographicSize, 33, 1e-3);

    // Half the screen: now the width decides.
    screenCamera->setViewportOffsets({960, 0, 0, 0});
    EXPECT_NEAR(cam->viewport.x, 0.5f, 1e-6);
    EXPECT_NEAR(cam->viewport.width, 0.5f, 1e-6);
    // The area left is 960 x 1080, so 110 units of width need a half height of about 61.9, more
    // than the 33 the page's height asks for.
    EXPECT_NEAR(cam->orthographicSize, 110 / (960.0f / 1080) / 2, 1e-2);

    // A new screen size refits too, with the same offsets kept in pixels.
    e.services().screen->setResolution(1280, 720, false);
    frame();
    // 960 px off the left of 1280 leaves 320, so the area starts at 0.75 and the half height grows
    // to 123.75.
    EXPECT_NEAR(cam->viewport.x, 960.0f / 1280, 1e-6);
    EXPECT_NEAR(cam->orthographicSize, 110 / (320.0f / 720) / 2, 1e-2);
}

TEST(PixelBuffer, ResizeRefusesSidesOutOfRangeAndKeepsItsPixels) {
    PixelBuffer b;
    b.resize(2, 3, 0x11223344);
    // Two by three pixels of four bytes each. The fill value is packed with red in its top byte,
    // so the second pixel starts with 0x11 at index 4 and ends with 0x44 at index 7.
    EXPECT_EQ(b.rgba.size(), 24u);
    EXPECT_EQ(b.rgba[4], 0x11);
    EXPECT_EQ(b.rgba[7], 0x44);
    // A zero side, a negative side and one just past the limit.
    for (auto size : {std::pair{0, 4}, std::pair{4, -1}, std::pair{PixelBuffer::kMaxSide + 1, 1}})
        EXPECT_THROW(b.resize(size.first, size.second), std::invalid_argument);
    // The sizes are refused before anything is altered, so the buffer still has its old width
    // after three throws.
    EXPECT_EQ(b.width, 2);
    b.markDirty({-5, -5, 1000000, 1000000});
    EXPECT_EQ(b.dirty, (PixelRect{0, 0, 2, 3})) << "kept to the buffer";
}

TEST_F(CanvasTest, SeeThroughPaperShowsTheSkinButKeepsInkAndOutline) {
    makeCanvas();
    // Set before the next page is shown, so that page's picture is built with see-through paper
    // from the start.
    canvas->paperAlpha = 0;
    canvas->ShowPage(testPage("on_skin"));
    tapPage(25, 30);
    EXPECT_EQ(shown(5, 5).a, 0) << "unpainted paper";
    EXPECT_EQ(shown(50, 30), kInk);
    EXPECT_EQ(shown(25, 30), ink(0));
    canvas->Undo();
    EXPECT_EQ(shown(25, 30).a, 0) << "undone back to paper";
    // The alpha applies to the shown picture alone; the page's own pixels stay opaque.
    EXPECT_EQ(canvas->currentPage()->pixelAt(5, 5), kPaper) << "the page itself keeps its paper";
}

// White ink is ink: on see-through paper it shows white, and only the eraser
// (or an undo) brings the skin back.
TEST_F(CanvasTest, WhiteInkShowsWhiteOnSeeThroughPaper) {
    makeCanvas();
    canvas->paperAlpha = 0;
    canvas->ShowPage(testPage("white_ink"));
    const int white = 17;
    // White ink and bare paper have the same colour value, so colour alone cannot tell them apart.
    // The checks below mean something only while this holds.
    ASSERT_EQ(ink(white), kPaper) << "the palette's white is the paper's colour";
    canvas->SelectColour(white);
    tapPage(25, 30);
    EXPECT_EQ(shown(25, 30), kPaper) << "a white fill is opaque white";
    EXPECT_EQ(shown(5, 5).a, 0) << "the unpainted rest stays see-through";
    // The page's colours look the same before and after this fill, yet it must count as a step or
    // Undo could not bring the skin back.
    EXPECT_EQ(canvas->currentPage()->undoSteps(), 1u) << "white on fresh paper is a change";

    canvas->SelectTool(int(PaintTool::Brush));
    // White is still the selected colour, so the brush lays opaque white where the eraser will
    // pass next.
    dragPage({70, 30}, {80, 30});
    EXPECT_EQ(shown(75, 30), kPaper) << "a white stroke too";
    canvas->SelectTool(int(PaintTool::Eraser));
    dragPage({70, 30}, {80, 30});
    EXPECT_EQ(shown(75, 30).a, 0) << "erased back to the skin";
    EXPECT_EQ(shown(25, 30), kPaper);
    // Erased pixels are clear on screen but read as paper in the page.
    EXPECT_EQ(canvas->currentPage()->pixelAt(75, 30), kPaper) << "saved pictures keep white paper";
}
