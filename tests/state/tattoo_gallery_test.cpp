/*
 * Runs TattooGallery against a real temporary folder and checks what a newly loaded gallery lists,
 * reads back and logs. The fixture's keepThree makes a known gallery; a test then damages or adds
 * files directly on disk, and another gallery object loads the result, so the answers come from
 * the files and not from memory. Writes can still be under way when a call returns, so
 * files.settle() has to come before the folder is removed or changed by hand. The log is shared by
 * the galleries of a test and is replaced by an empty one where only the lines of the next load
 * matter.
 */
#include "state/tattoo_gallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/image/png_stored.h"
#include "platform/log/log.h"
#include "platform/storage/save_files.h"
#include "tests/support/png_decode.h"

namespace fs = std::filesystem;

namespace {

// Midnight, so adding whole days gives file names that end in T000000Z.
constexpr int64_t kDay = 1766448000;  // 23 Dec 2025, 00:00 UTC

// An opaque picture in one colour: all bytes are 255, then the first of every four is replaced, so
// picture(150) is 150, 255, 255, 255 throughout. The red value alone tells two test pictures
// apart.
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
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. It stands before files because members are initialised in order and files is built
    // from it.
    fs::path dir = fs::temp_directory_path() /
                   ("gallery-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::FolderSaveFiles files{dir.string()};
    engine::Log log;
    const engine::image::StoredPngCodec png{};

    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override {
        files.settle();  // writes on their way would land in a folder being removed
        fs::remove_all(dir);
    }

    // Three kept tattoos of levels 1, 2 and 3, a day apart; the newest is level 3.
    std::vector<std::string> keepThree() {
        TattooGallery g(files, log, png);
        g.load();
        std::vector<std::string> names;
        for (int level = 1; level <= 3; ++level) {
            KeptTattoo t;
            t.level = level;
            // Level 1 falls on 24 December and level 3 on the 26th, which is where the dates in
            // the expected file names come from.
            t.savedAt = kDay + level * 86400;
            t.mode = "FreeMode";
            t.bodyPart = "arm";
            t.design = "flowers_0";
            std::string why;
            auto kept = g.keep(picture(uint8_t(level * 50)), t, why);
            EXPECT_TRUE(kept) << why;
            // A failed keep still adds an entry, so names[i] stays the file of level i + 1.
            names.push_back(kept ? kept->file : "");
        }
        TattooGallery(files, log, png).load();  // a visit folds the keeps into the index
        files.settle();                         // the damage below goes straight to the disk
        return names;
    }
    // Loads with a new gallery each time. Loading also repairs the folder, so a second call shows
    // whether the first one's repairs reached the disk.
    std::vector<int32_t> levelsListed() {
        TattooGallery g(files, log, png);
        g.load();
        std::vector<int32_t> levels;
        for (const KeptTattoo& t : g.tattoos()) levels.push_back(t.level);
        return levels;
    }
    // Looks for a part of the line, because some lines end in text that varies, such as the suffix
    // of a file kept aside.
    bool logged(const std::string& part) const {
        for (const auto& e : log.recent())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(GalleryTest, KeptTattoosComeBackNewestFirstWithWhatTheyWere) {
    auto names = keepThree();
    EXPECT_EQ(names[0], "tattoo-000001-level1-20251224T000000Z.png");
    TattooGallery g(files, log, png);
    g.load();
    // An ASSERT, since front() on an empty list would be undefined.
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
    // Level 3 was kept with red 3 * 50 = 150.
    EXPECT_EQ(back.rgba, picture(150).rgba);
    EXPECT_EQ(log.recent().size(), 0u) << log.recent().front().text;

    // names[1] is level 2, the middle one, so levels 3 and 1 have to remain in that order.
    ASSERT_TRUE(g.forget(names[1], why)) << why;
    EXPECT_FALSE(fs::exists(dir / "gallery" / names[1]));
    EXPECT_EQ(levelsListed(), (std::vector<int32_t>{3, 1}));
}

// Whatever happened to the index or a picture, the rest stays listed; each
// repair is logged once and written back, so the next visit is quiet.
TEST_F(GalleryTest, ADamagedOrMissingFileLosesNothingElse) {
    // One way to harm the folder and what the next load makes of it. The names come oldest first
    // while listed is newest first; a null logLine means that the load has to stay silent.
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const std::vector<std::string>& names)> damage;
        std::vector<int32_t> listed;
        const char* logLine;
    };
    // The last case copies the picture of level 1 under a name that says number 7 and level 5, so
    // the 5 at the head of its list can only come from the name.
    const std::vector<Case> cases = {
        {"index is not JSON",
         [](const fs::path& f, auto&) { std::ofstream(f / "index.json") << "{\"tattoos\": [{\"fi"; },
         {3, 2, 1},
         "gallery/index.json is damaged (not JSON); kept aside as gallery/index.json.damaged-"},
        {"index holds something else",
         [](const fs::path& f, auto&) { std::ofstream(f / "index.json") << "[1, 2]"; },
         {3, 2, 1},
         "is damaged (no list of tattoos)"},
        {"index is gone",
         [](const fs::path& f, auto&) { fs::remove(f / "index.json"); },
         {3, 2, 1},
         "gallery/index.json is missing; the tattoos are listed from their pictures"},
        {"one entry is damaged",
         [](const fs::path& f, auto&) {
             std::string text = readText(f / "index.json");
             // The text searched for is 10 characters long, which is the length replaced. It needs
             // the index written with a space after the colon; if it is not found, replace throws
             // std::out_of_range. Level 2 is the middle of three entries, hence entry 1 in the log
             // line, counted from zero.
             text.replace(text.find("\"level\": 2"), 10, "\"level\": \"two\"");
             std::ofstream(f / "index.json") << text;
         },
         {3, 2, 1},
         "gallery: entry 1 of gallery/index.json is damaged; its picture is listed from its name"},
        {"a picture is gone",
         [](const fs::path& f, auto& n) { fs::remove(f / n[1]); },
         {3, 1},
         "gallery: tattoo-000002-level2-20251225T000000Z.png is missing; left out of the gallery"},
        {"a write never finished",
         [](const fs::path& f, auto& n) { std::ofstream(f / (n[2] + ".tmp-999999999")) << "half"; },
         {3, 2, 1},
         nullptr},
        {"a picture is not in the index",
         [](const fs::path& f, auto& n) { fs::copy_file(f / n[0], f / "tattoo-000007-level5-20251230T120000Z.png"); },
         {5, 3, 2, 1},
         "gallery: tattoo-000007-level5-20251230T120000Z.png was not in the index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repairs of the previous case may still be on their way to the disk. The folder is then
        // emptied so that numbering starts at 1 again and the file names in the log lines match.
        files.settle();
        fs::remove_all(dir);
        auto names = keepThree();
        c.damage(dir / "gallery", names);
        // Drops what was logged while the gallery was made, so that only the load after the damage
        // is judged.
        log = engine::Log();
        EXPECT_EQ(levelsListed(), c.listed);
        if (c.logLine)
            EXPECT_TRUE(logged(c.logLine)) << (log.recent().empty() ? "nothing logged" : log.recent().front().text);
        else
            EXPECT_EQ(log.recent().size(), 0u);
        // The second visit to the same folder must list the same levels without a word in the log.
        log = engine::Log();
        EXPECT_EQ(levelsListed(), c.listed);
        EXPECT_EQ(log.recent().size(), 0u) << "repaired once: " << log.recent().front().text;
        for (const auto& entry : fs::directory_iterator(dir / "gallery"))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(GalleryTest, OnlyOurOwnNamesArePictures) {
    EXPECT_TRUE(TattooGallery::fromFileName("tattoo-000012-level3-20261223T193412Z.png"));
    // The wrong names fail in different ways: no six-digit number and no time, month 13, letters
    // for the number, letters for the level, another file altogether, and a temporary file's
    // ending after a good name.
    for (const char* name : {"tattoo-12-level3.png", "tattoo-000012-level3-20261323T193412Z.png", "tattoo-x-level3-20261223T193412Z.png",
                             "tattoo-000012-levelx-20261223T193412Z.png", "index.json", "tattoo-000012-level3-20261223T193412Z.png.tmp-4"})
        EXPECT_FALSE(TattooGallery::fromFileName(name)) << name;
    // A run without a save folder keeps nothing, and says why.
    engine::FolderSaveFiles none{""};
    TattooGallery g(none, log, png);
    g.load();
    std::string why;
    EXPECT_FALSE(g.keep(picture(1), KeptTattoo{}, why));
    EXPECT_EQ(why, "the run has no save folder");
}

// Counts what a keep reads and writes, so its cost is seen without a clock.
class CountingFiles final : public engine::SaveFiles {
public:
    // Only a reference is kept, so the inner files must outlive this object.
    explicit CountingFiles(engine::SaveFiles& inner) : inner_(inner) {}
    bool available() const override { return inner_.available(); }
    bool read(std::string_view name, std::vector<uint8_t>& out, std::string& why, size_t maxBytes) const override {
        bool ok = inner_.read(name, out, why, maxBytes);
        // Counted from the size of out after the call, whether or not the read succeeded.
        bytesRead += out.size();
        return ok;
    }
    bool readTail(std::string_view name, size_t maxBytes, std::string& out, std::string& why) const override {
        bool ok = inner_.readTail(name, maxBytes, out, why);
        bytesRead += out.size();
        return ok;
    }
    bool write(std::string_view name, std::span<const uint8_t> bytes, std::string& why) override {
        // Counted before the call is passed on, so a failed write counts too. writeNew and
        // appendLine add to the same counter, while remove and rename are not counted.
        ++writes;
        return inner_.write(name, bytes, why);
    }
    bool writeNew(std::string_view name, std::span<const uint8_t> bytes, bool& taken, std::string& why) override {
        ++writes;
        return inner_.writeNew(name, bytes, taken, why);
    }
    bool appendLine(std::string_view name, std::string_view line, std::string& why) override {
        ++writes;
        return inner_.appendLine(name, line, why);
    }
    bool remove(std::string_view name, std::string& why) override { return inner_.remove(name, why); }
    bool rename(std::string_view from, std::string_view to, std::string& why) override { return inner_.rename(from, to, why); }
    std::vector<std::string> list(std::string_view folder) const override {
        ++lists;
        return inner_.list(folder);
    }
    // Mutable because the reading and listing methods that count are const.
    mutable size_t bytesRead = 0;
    mutable int lists = 0;
    int writes = 0;

private:
    engine::SaveFiles& inner_;
};

// A keep is a picture and one line, whatever the gallery holds: it reads no
// index and lists no folder, at 3 tattoos as at 20,000.
TEST_F(GalleryTest, AKeepCostsTheSameWhateverTheGalleryHolds) {
    keepThree();
    std::string text = readText(dir / "gallery" / "index.json");
    {
        // 20,000 entries more in the index (their pictures need not be there for a keep).
        nlohmann::json index = nlohmann::json::parse(text);
        // The added entries get the numbers 4 to 20003, following the three real tattoos.
        for (int k = 0; k < 20000; ++k)
            index["tattoos"].push_back({{"file", TattooGallery::fileName(4 + k, 1, kDay)}, {"level", 1}, {"savedAt", kDay}});
        std::ofstream(dir / "gallery" / "index.json") << index.dump();
    }
    // Appended as the last line, so the record of numbers agrees with the enlarged index and the
    // next keep has to get 20004.
    std::ofstream(dir / "gallery" / "changes.jsonl", std::ios::app) << "{\"n\":20003}\n";
    CountingFiles counting(files);
    // There is no load() here: a keep has to find its number without one.
    TattooGallery g(counting, log, png);
    KeptTattoo t;
    t.level = 4;
    t.savedAt = kDay;
    std::string why;
    auto kept = g.keep(picture(9), t, why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->number, 20004);
    // The added file names alone, 20,000 of 41 characters, come to over 800,000 bytes, so reading
    // the index would go far past this bound.
    EXPECT_LE(counting.bytesRead, 4096u);
    EXPECT_EQ(counting.lists, 0);
    EXPECT_EQ(counting.writes, 2) << "the picture and its line";
}

// Two copies of the game on one save folder, each with its own idea of the
// next number: neither picture replaces the other, and both are listed.
TEST_F(GalleryTest, APictureNeverReplacesAnother) {
    keepThree();
    // Both load before either keeps, so each has seen only numbers 1 to 3.
    TattooGallery first(files, log, png), second(files, log, png);
    first.load();
    second.load();
    // Both copies use the same level and time, so equal numbers would give equal file names and
    // the pictures would collide.
    KeptTattoo t;
    t.level = 9;
    t.savedAt = kDay;
    std::string why;
    auto a = first.keep(picture(10), t, why);
    ASSERT_TRUE(a) << why;
    // The second copy read the record before the first one's line: it takes the same number first.
    std::ofstream(dir / "gallery" / "changes.jsonl", std::ios::app) << "{\"n\":3}\n";
    auto b = second.keep(picture(20), t, why);
    ASSERT_TRUE(b) << why;
    EXPECT_NE(a->file, b->file);
    // The first copy took 4. The second reads 3 as the last number, finds the name with 4 taken
    // and moves on to 5.
    EXPECT_EQ(b->number, a->number + 1);
    TattooGallery g(files, log, png);
    g.load();
    ASSERT_EQ(g.tattoos().size(), 5u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(g.readPicture(*a, bytes, why)) << why;
    engine::image::PngImage back;
    ASSERT_TRUE(testing_support::decodePng(bytes, back));
    // Compared by pixels, since a replaced picture would still exist under the same name.
    EXPECT_EQ(back.rgba, picture(10).rgba) << "the first copy's picture is its own";
}

// Whatever the clock says and however high the numbers went, a picture's
// name is one the next load lists; two kept in one second are both kept.
TEST_F(GalleryTest, EveryNameTheGalleryMakesIsListed) {
    struct Case {
        const char* what;
        int64_t savedAt;
        int64_t numberThere;  // a picture of ours already there with this number; 0: none
    };
    // 253402300800 is the first second of the year 10000, where a year no longer fits the
    // eight-digit date in a name; -86400 is 31 December 1969. The last case has twelve digits
    // where names are padded to six, and the keeps after it need thirteen.
    const Case cases[] = {
        {"the clock in year 10000", 253402300800 + 86400 * 400, 0},
        {"the clock far past any year", INT64_MAX / 2, 0},
        {"the clock before 1970", -86400, 0},
        {"a picture numbered 999999999999", kDay, 999999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.settle();
        fs::remove_all(dir);
        // Only the picture is put there, with no index beside it, so its number can be learned
        // from nothing but its name.
        if (c.numberThere) {
            fs::create_directories(dir / "gallery");
            std::vector<uint8_t> file;
            ASSERT_TRUE(png.encode(8, 6, picture(1).rgba.data(), file));
            std::ofstream(dir / "gallery" / TattooGallery::fileName(c.numberThere, 1, kDay), std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        }
        TattooGallery g(files, log, png);
        g.load();
        // Level and time are the same both times, so only the number keeps the two names apart.
        for (int n = 0; n < 2; ++n) {
            KeptTattoo t;
            t.level = 2;
            t.savedAt = c.savedAt;
            std::string why;
            auto kept = g.keep(picture(uint8_t(n)), t, why);
            ASSERT_TRUE(kept) << why;
            EXPECT_TRUE(TattooGallery::fromFileName(kept->file)) << kept->file;
        }
        TattooGallery again(files, log, png);
        again.load();
        EXPECT_EQ(again.tattoos().size(), c.numberThere ? 3u : 2u);
        // With nothing there the keeps get 1 and 2, so 2 is in front; after 999999999999 the front
        // is 1000000000001. The times are equal, so the number decides the order.
        EXPECT_EQ(again.tattoos().front().number, c.numberThere + 2);
        EXPECT_EQ(again.tattoos().front().savedAt, c.savedAt) << "the index keeps the exact moment";
    }
}

// A huge file (here sparse) is refused by its size before it is read.
TEST_F(GalleryTest, FilesFarLargerThanOursAreNotRead) {
    auto names = keepThree();
    // Growing a file adds zeros at its end, so the start is still that of a good PNG. The picture
    // becomes 1 GiB and the index 400 MiB, well over its 64 MB limit.
    fs::resize_file(dir / "gallery" / names[0], uintmax_t(1) << 30);
    fs::resize_file(dir / "gallery" / "index.json", uintmax_t(400) << 20);
    log = engine::Log();
    TattooGallery g(files, log, png);
    g.load();
    EXPECT_TRUE(logged("gallery/index.json is damaged (larger than 64 MB); kept aside as"));
    ASSERT_EQ(g.tattoos().size(), 3u) << "listed from their pictures";
    std::vector<uint8_t> bytes;
    std::string why;
    // The back of the list is the oldest tattoo, level 1, whose file was enlarged. The front one
    // still has to be readable afterwards.
    EXPECT_FALSE(g.readPicture(g.tattoos().back(), bytes, why));
    EXPECT_NE(why.find("is larger than"), std::string::npos) << why;
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(g.readPicture(g.tattoos().front(), bytes, why)) << why;
}

// A line cut short (a full disk) is passed over; the keeps around it stay.
TEST_F(GalleryTest, AChangeCutShortLosesNoOtherTattoo) {
    auto names = keepThree();
    // The text ends without a line break, so the next keep must not run its own line into it.
    std::ofstream(dir / "gallery" / "changes.jsonl", std::ios::app) << "{\"n\":4,\"kept\":{\"file\":\"tatt";
    TattooGallery g(files, log, png);
    KeptTattoo t;
    t.level = 5;
    t.savedAt = kDay;
    std::string why;
    auto kept = g.keep(picture(5), t, why);
    ASSERT_TRUE(kept) << why;
    // The cut line mentions number 4 but does not count, so 4 is still free.
    EXPECT_EQ(kept->number, 4);
    log = engine::Log();
    // Level 5 carries an earlier time than the other three, so its place in front comes from its
    // higher number.
    EXPECT_EQ(levelsListed(), (std::vector<int32_t>{5, 3, 2, 1}));
    EXPECT_TRUE(logged("gallery: line 2 of gallery/changes.jsonl is damaged; left out"));
}

}  // namespace
