/*
 * Files real tattoos in a folder on disk, opens the game's Gallery scene over that folder and
 * reads back card texts, active objects and log lines. keep() has to come before the scene load
 * that is to show its tattoos. click() presses a button and then lets frames run, while a direct
 * call on the manager runs none, which is how the tests see what a page shows at once. Cards are
 * numbered from 0 with the newest tattoo first, so the highest level stands on Card0.
 */
#include "screens/gallery_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/storage/save_files.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raw_image.h"
#include "tests/support/log_lines.h"

namespace fs = std::filesystem;

namespace {

// The game's own gallery scene over a save folder of the test's.
struct GalleryScreen : ::testing::Test {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    fs::path save = fs::temp_directory_path() / ("gallery-screen-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Stays null until open(), which TearDown allows for.
    std::unique_ptr<engine::Engine> e;

    // Clears what an interrupted run with the same process id may have left.
    void SetUp() override { fs::remove_all(save); }
    void TearDown() override {
        // The engine works on the save folder, so it is shut down before the folder is removed.
        if (e) e->shutdown();
        fs::remove_all(save);
    }

    // n tattoos of levels 1..n, kept in that order; the last filed under `title` when one is given.
    void keep(int n, const std::string& title = "") {
        // This gallery has its own log and file access and shares nothing with the engine but the
        // files, so its messages do not turn up in logged().
        engine::FolderSaveFiles files(save.string());
        engine::Log log;
        const engine::image::StoredPngCodec png{};  // a plain engine's, as the screen reads them
        TattooGallery g(files, log, png);
        g.load();
        engine::image::PngImage p;
        p.width = 6;
        p.height = 4;
        // Four bytes for each of the 6 x 4 pixels, 96 in all; the width of 6 is recognised again
        // on the card.
        p.rgba.assign(6 * 4 * 4, 200);
        for (int level = 1; level <= n; ++level) {
            KeptTattoo t;
            t.level = level;
            // The time rises with the level, so the highest level is the newest by date as well as
            // by filing order.
            t.savedAt = 1766448000 + level * 3600;
            if (level == n) t.title = title;
            std::string why;
            // A failed ASSERT returns from keep() alone; the test is marked as failed but its body
            // goes on.
            ASSERT_TRUE(g.keep(p, t, why)) << why;
        }
    }
    std::string file(int level) {
        // The dash after the number keeps level 1 from matching level 12. When no file matches,
        // the result is an empty string.
        for (const auto& entry : fs::directory_iterator(save / "gallery"))
            if (entry.path().filename().string().find("-level" + std::to_string(level) + "-") != std::string::npos)
                return entry.path().filename().string();
        return {};
    }
    void open() {
        e = std::make_unique<engine::Engine>(engine::EngineConfig{std::string(TATTOO_SOURCE_DIR) + "/data", 1, save.string()});
        setUpGameEngine(*e);
        auto report = e->scenes().loadNow("Gallery");
        // The message is built only on failure, so front() is not reached when the list of
        // problems is empty.
        EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        // A page has six cards, so eight frames cover a full page with two to spare.
        frames(8);  // a picture a frame
    }
    void click(const std::string& path) {
        engine::GameObject* o = e->find(path);
        // Leaves click() before the pointer is used. A hidden button counts as a failure too,
        // since a player could not press it.
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        o->getComponent<engine::Button>()->click();
        frames(8);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e->frame(1.0 / 60);
    }
    // A path that leads to no object counts as inactive, just like a hidden one.
    bool active(const std::string& path) {
        engine::GameObject* o = e->find(path);
        return o && o->activeInHierarchy();
    }
    // The path must name an existing object that carries a Text.
    std::string text(const std::string& path) { return e->find(path)->getComponent<engine::Text>()->text; }
    GalleryManager& manager() { return *e->find("Gallery")->getComponent<GalleryManager>(); }
    bool logged(const std::string& line) { return testing_support::logCount(e->log(), line) > 0; }
};

// A challenge tattoo is shown under its appointment, kept across a reload of the index.
TEST_F(GalleryScreen, ATattooFiledUnderAnAppointmentShowsItsTitle) {
    keep(2, "Fiona's back");
    open();
    EXPECT_EQ(text("Canvas/Cards/Card0/Level"), "Fiona's back");
    EXPECT_EQ(text("Canvas/Cards/Card1/Level"), "Level 1");
}

TEST_F(GalleryScreen, PagesOfSixNewestFirstAndADeleteAsksFirst) {
    // Eight tattoos make a full page with levels 8 to 3 and a second page with levels 2 and 1.
    keep(8);
    open();
    EXPECT_TRUE(logged("Gallery: 8 tattoos"));
    EXPECT_EQ(text("Canvas/Cards/Card0/Level"), "Level 8");
    EXPECT_EQ(text("Canvas/Cards/Card5/Level"), "Level 3");
    EXPECT_FALSE(text("Canvas/Cards/Card0/Date").empty());
    EXPECT_TRUE(active("Canvas/Cards/Card0/Picture"));
    EXPECT_EQ(e->find("Canvas/Cards/Card0/Picture")->getComponent<engine::RawImage>()->buffer->width, 6);
    EXPECT_EQ(text("Canvas/PageLabel"), "Page 1 of 2");
    EXPECT_FALSE(active("Canvas/Previous"));

    click("Canvas/Next");
    EXPECT_EQ(text("Canvas/PageLabel"), "Page 2 of 2");
    EXPECT_EQ(text("Canvas/Cards/Card1/Level"), "Level 1");
    EXPECT_FALSE(active("Canvas/Cards/Card2"));
    EXPECT_FALSE(active("Canvas/Next"));

    // Keep leaves it; Delete removes it and its file.
    const std::string level1 = file(1);
    click("Canvas/Cards/Card1/Delete");
    EXPECT_TRUE(active("Canvas/DeletePanel"));
    click("Canvas/DeletePanel/Card/Keep");
    EXPECT_FALSE(active("Canvas/DeletePanel"));
    manager().ConfirmDelete();  // no dialog open: nothing goes
    EXPECT_TRUE(logged("Delete not confirmed"));
    EXPECT_TRUE(fs::exists(save / "gallery" / level1));
    click("Canvas/Cards/Card1/Delete");
    click("Canvas/DeletePanel/Card/Delete");
    EXPECT_TRUE(logged("Deleted " + level1 + " from the gallery"));
    EXPECT_FALSE(fs::exists(save / "gallery" / level1));
    EXPECT_FALSE(active("Canvas/Cards/Card1"));

    // The last one of a page goes: the page before is shown.
    click("Canvas/Cards/Card0/Delete");
    click("Canvas/DeletePanel/Card/Delete");
    // Pages count from 0 here and from 1 in the label. Six tattoos are left, levels 8 to 3, which
    // fill a single page, and a single page shows no label.
    EXPECT_EQ(manager().page(), 0);
    EXPECT_EQ(text("Canvas/PageLabel"), "");
    EXPECT_EQ(text("Canvas/Cards/Card5/Level"), "Level 3");

    // The key is set by hand as if just pressed; the frames after it let the manager notice it and
    // the menu load.
    e->services().backKeyDown = true;  // the back key leaves for the menu
    frames(3);
    EXPECT_EQ(e->scenes().activeName(), "MainMenu");
}

// One picture a frame, so no frame waits for a page; a page seen before shows at once.
TEST_F(GalleryScreen, PicturesArriveOneAFrameAndStayDecodedForPagingBack) {
    // Twelve tattoos fill exactly two pages, so the sixth card has a picture on both.
    keep(12);
    open();
    click("Canvas/Next");
    // Called directly and not through click(), so no frame runs before the check and the picture
    // can only come from those already decoded.
    e->find("Gallery")->getComponent<GalleryManager>()->PreviousPage();
    EXPECT_TRUE(active("Canvas/Cards/Card5/Picture")) << "page 1 was decoded before";
    manager().NextPage();
    manager().NextPage();  // no third page: stays on page 2, also decoded
    EXPECT_TRUE(active("Canvas/Cards/Card5/Picture"));

    fs::remove_all(save / "gallery");
    keep(12);
    // Loading the scene again starts a new manager with nothing decoded, which makes the arrival
    // of the pictures visible frame by frame.
    e->scenes().loadNow("Gallery");
    frames(1);  // the manager starts and reads the first picture
    EXPECT_TRUE(active("Canvas/Cards/Card0/Picture"));
    EXPECT_FALSE(active("Canvas/Cards/Card1/Picture"));
    EXPECT_FALSE(active("Canvas/Cards/Card1/Placeholder")) << "nothing but its level while it waits";
    // Page 1 of twelve runs from level 12 on Card0 to level 7 on Card5, and the texts are there
    // before the pictures.
    EXPECT_EQ(text("Canvas/Cards/Card5/Level"), "Level 7");
    // Five frames after the first make six, one for each card.
    frames(5);
    EXPECT_TRUE(active("Canvas/Cards/Card5/Picture"));
}

TEST_F(GalleryScreen, ADamagedPictureShowsAPlaceholderAndTheRestAsUsual) {
    keep(3);
    // The name stays as the index has it and the content begins with a valid PNG signature, so the
    // damage shows only when the picture is decoded.
    std::ofstream(save / "gallery" / file(2), std::ios::trunc) << "\x89PNG\r\n\x1a\n but cut off";
    open();
    EXPECT_TRUE(active("Canvas/Cards/Card0/Picture"));
    EXPECT_FALSE(active("Canvas/Cards/Card1/Picture"));
    EXPECT_TRUE(active("Canvas/Cards/Card1/Placeholder"));
    EXPECT_EQ(text("Canvas/Cards/Card1/Level"), "Level 2");
    EXPECT_TRUE(active("Canvas/Cards/Card2/Picture"));
    size_t reports = 0;
    for (const auto& entry : e->log().recent())
        if (entry.text.rfind("gallery: " + file(2) + " cannot be shown (", 0) == 0) ++reports;
    EXPECT_EQ(reports, 1u);
    // It can still be deleted.
    click("Canvas/Cards/Card1/Delete");
    click("Canvas/DeletePanel/Card/Delete");
    // Level 1 moves up from Card2 to fill the gap.
    EXPECT_EQ(text("Canvas/Cards/Card1/Level"), "Level 1");
}

TEST_F(GalleryScreen, AnEmptyGallerySaysHowToFillIt) {
    open();
    EXPECT_TRUE(active("Canvas/EmptyNote"));
    EXPECT_FALSE(active("Canvas/Cards/Card0"));
    EXPECT_FALSE(active("Canvas/Next"));
}

}  // namespace
