#include "state/tattoo_gallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/save_files.h"
#include "tests/support/png_decode.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kDay = 1766448000;  // 23 Dec 2025, 00:00 UTC

engine::image::PngImage picture(uint8_t red) {
    engine::image::PngImage p;
    p.width = 8;
    p.height = 6;
    p.rgba.assign(size_t(p.width * p.height * 4), 255);
    for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = red;
    return p;
}

std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct GalleryTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("gallery-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::FolderSaveFiles files{dir.string()};
    engine::Log log;

    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Three kept tattoos of levels 1, 2 and 3, a day apart; the newest is level 3.
    std::vector<std::string> keepThree() {
        TattooGallery g(files, log);
        g.load();
        std::vector<std::string> names;
        for (int level = 1; level <= 3; ++level) {
            KeptTattoo t;
            t.level = level;
            t.savedAt = kDay + level * 86400;
            t.mode = "FreeMode";
            t.bodyPart = "arm";
            t.design = "flowers_0";
            std::string why;
            auto kept = g.keep(picture(uint8_t(level * 50)), t, why);
            EXPECT_TRUE(kept) << why;
            names.push_back(kept ? kept->file : "");
        }
        files.settle();  // the damage below goes straight to the disk
        return names;
    }
    std::vector<int32_t> levelsListed() {
        TattooGallery g(files, log);
        g.load();
        std::vector<int32_t> levels;
        for (const KeptTattoo& t : g.tattoos()) levels.push_back(t.level);
        return levels;
    }
    bool logged(const std::string& part) const {
        for (const auto& e : log.recent())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(GalleryTest, KeptTattoosComeBackNewestFirstWithWhatTheyWere) {
    auto names = keepThree();
    EXPECT_EQ(names[0], "tattoo-000001-level1-20251224T000000Z.png");
    TattooGallery g(files, log);
    g.load();
    ASSERT_EQ(g.tattoos().size(), 3u);
    const KeptTattoo& newest = g.tattoos().front();
    EXPECT_EQ(newest.level, 3);
    EXPECT_EQ(newest.savedAt, kDay + 3 * 86400);
    EXPECT_EQ(newest.mode, "FreeMode");
    EXPECT_EQ(newest.bodyPart, "arm");
    EXPECT_EQ(newest.design, "flowers_0");
    // The picture is a PNG another decoder reads, pixel for pixel.
    engine::image::PngImage back;
    std::vector<uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(g.readPicture(newest, bytes, why)) << why;
    ASSERT_TRUE(testing_support::decodePng(bytes, back));
    EXPECT_EQ(back.rgba, picture(150).rgba);
    EXPECT_EQ(log.recent().size(), 0u) << log.recent().front().text;

    ASSERT_TRUE(g.forget(names[1], why)) << why;
    EXPECT_FALSE(fs::exists(dir / "gallery" / names[1]));
    EXPECT_EQ(levelsListed(), (std::vector<int32_t>{3, 1}));
}

// Whatever happened to the index or a picture, the rest stays listed; each
// repair is logged once and written back, so the next visit is quiet.
TEST_F(GalleryTest, ADamagedOrMissingFileLosesNothingElse) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const std::vector<std::string>& names)> damage;
        std::vector<int32_t> listed;
        const char* logLine;
    };
    const std::vector<Case> cases = {
        {"index is not JSON", [](const fs::path& f, auto&) { std::ofstream(f / "index.json") << "{\"tattoos\": [{\"fi"; },
         {3, 2, 1}, "gallery/index.json is damaged (not JSON); kept aside as gallery/index.json.damaged-"},
        {"index holds something else", [](const fs::path& f, auto&) { std::ofstream(f / "index.json") << "[1, 2]"; },
         {3, 2, 1}, "is damaged (no list of tattoos)"},
        {"index is gone", [](const fs::path& f, auto&) { fs::remove(f / "index.json"); }, {3, 2, 1},
         "gallery/index.json is missing; the tattoos are listed from their pictures"},
        {"one entry is damaged",
         [](const fs::path& f, auto&) {
             std::string text = readText(f / "index.json");
             text.replace(text.find("\"level\": 2"), 10, "\"level\": \"two\"");
             std::ofstream(f / "index.json") << text;
         },
         {3, 2, 1}, "gallery: entry 1 of gallery/index.json is damaged; its picture is listed from its name"},
        {"a picture is gone", [](const fs::path& f, auto& n) { fs::remove(f / n[1]); }, {3, 1},
         "gallery: tattoo-000002-level2-20251225T000000Z.png is missing; left out of the gallery"},
        {"a write never finished", [](const fs::path& f, auto& n) { std::ofstream(f / (n[2] + ".tmp-999999999")) << "half"; },
         {3, 2, 1}, nullptr},
        {"a picture is not in the index",
         [](const fs::path& f, auto& n) { fs::copy_file(f / n[0], f / "tattoo-000007-level5-20251230T120000Z.png"); },
         {5, 3, 2, 1}, "gallery: tattoo-000007-level5-20251230T120000Z.png was not in the index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        auto names = keepThree();
        c.damage(dir / "gallery", names);
        log = engine::Log();
        EXPECT_EQ(levelsListed(), c.listed);
        if (c.logLine)
            EXPECT_TRUE(logged(c.logLine)) << (log.recent().empty() ? "nothing logged" : log.recent().front().text);
        else
            EXPECT_EQ(log.recent().size(), 0u);
        log = engine::Log();
        EXPECT_EQ(levelsListed(), c.listed);
        EXPECT_EQ(log.recent().size(), 0u) << "repaired once: " << log.recent().front().text;
        for (const auto& entry : fs::directory_iterator(dir / "gallery"))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(GalleryTest, OnlyOurOwnNamesArePictures) {
    EXPECT_TRUE(TattooGallery::fromFileName("tattoo-000012-level3-20261223T193412Z.png"));
    for (const char* name : {"tattoo-12-level3.png", "tattoo-000012-level3-20261323T193412Z.png", "tattoo-x-level3-20261223T193412Z.png",
                             "tattoo-000012-levelx-20261223T193412Z.png", "index.json", "tattoo-000012-level3-20261223T193412Z.png.tmp-4"})
        EXPECT_FALSE(TattooGallery::fromFileName(name)) << name;
    // A run without a save folder keeps nothing, and says why.
    engine::FolderSaveFiles none{""};
    TattooGallery g(none, log);
    g.load();
    std::string why;
    EXPECT_FALSE(g.keep(picture(1), KeptTattoo{}, why));
    EXPECT_EQ(why, "the run has no save folder");
}

}  // namespace
