/*
 * Checks the SQLite-backed settings store against real files: one store object sets and flushes
 * values, then another opened on the same path shows what reached the disk. The fixture supplies a
 * folder, a path and a log, plus helpers that plant raw bytes or a hand-made database before a
 * store opens it. Damaged, unreadable and locked files follow separate rules, so the tests look at
 * what is left in the folder as well as at the values and the logged errors. The last tests go
 * through openSettings and the default save folder, which depends on environment variables.
 */
#include "platform/storage/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/log/log.h"
#include "platform/storage/save_folder.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::SqlitePrefs;

namespace {

// No store is made here, because many tests must put something at path before one opens it. The
// log belongs to the fixture, so it outlives the stores that tests create and destroy in inner
// scopes.
class SqlitePrefsTest : public ::testing::Test {
protected:
    // The process id and test name keep test processes running side by side out of each other's
    // folders. Removing the folder first clears what an earlier process with the same id may have
    // left.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("prefs-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.sqlite").string();
    }
    // Deleting entries needs write permission on their folder, so the owner's rights are restored
    // first. The error_code overloads report failure without throwing, so cleanup cannot end a
    // test with an exception.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Keeps the order of log.recent(), and the tests take back() as the newest error. SetUp does
    // not clear the log, so errors add up when one test runs several cases.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& e : log.recent())
            if (e.level == engine::LogEntry::Level::Error) out.push_back(e.text);
        return out;
    }

    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an
    // empty string, just as a zero-length file does.
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void writeBytes(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Goes straight to SQLite so a test can plant tables and values the store would refuse. The
    // connection is closed before the store opens the file, so it holds no lock by then. A failed
    // ASSERT here leaves this helper but does not stop the calling test by itself.
    void makeDatabase(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // The rfind call with position 0 is a prefix test. Directory order is unspecified, so callers
    // should rely on the count and not on which file comes first.
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.sqlite.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    std::string path;
    Log log;
};

TEST_F(SqlitePrefsTest, FlushedValuesAreThereAfterReopening) {
    {
        SqlitePrefs p(path, &log);
        p.setInt("Coins", 250);
        p.setInt("Level", -7);
        p.setInt("Max", INT32_MAX);
        p.setInt("Min", INT32_MIN);
        EXPECT_TRUE(p.flush());
        // The second flush carries an overwrite and a deletion, so reopening shows that it updates
        // existing rows and removes old ones as well as adding new ones.
        p.setInt("Coins", 300);
        p.deleteKey("Level");
        EXPECT_TRUE(p.flush());
    }
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Coins", 300}, {"Max", INT32_MAX}, {"Min", INT32_MIN}}));
    EXPECT_FALSE(again.dirty());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SqlitePrefsTest, UnflushedChangesAreNotOnDisk) {
    {
        SqlitePrefs p(path, &log);
        p.setInt("Kept", 1);
        ASSERT_TRUE(p.flush());
        p.setInt("Lost", 2);
        // The store is destroyed with an insertion and a deletion pending. Reopening must show
        // neither, so destruction must not flush.
        p.deleteKey("Kept");
    }
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Kept", 1}}));
}

TEST_F(SqlitePrefsTest, EraseAllThenFlushLeavesAnEmptyStore) {
    {
        SqlitePrefs p(path, &log);
        p.setInt("a", 1);
        p.setInt("b", 2);
        ASSERT_TRUE(p.flush());
        // A settings table with no rows is a valid store. It must not be confused with a file that
        // has no settings table, which is kept aside.
        p.deleteAll();
        ASSERT_TRUE(p.flush());
    }
    SqlitePrefs again(path, &log);
    EXPECT_TRUE(again.all().empty());
    EXPECT_TRUE(keptAside().empty());
}

// Each of these is kept aside with its bytes untouched and the store starts empty and usable.
TEST_F(SqlitePrefsTest, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // make plants the file at path, and reason is a piece of text the logged error must contain.
    // An empty reason matches any message, leaving the damaged-page case free of SQLite's exact
    // wording.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // The fixed seed gives the same noise on every run.
    std::mt19937 rng(42);
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(rng());
    const std::vector<Case> cases = {
        {"random bytes", [&] { writeBytes(noise); }, "not a database"},
        {"zero-length file", [&] { writeBytes(""); }, "no settings table"},
        {"another table", [&] { makeDatabase("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1)"); },
         "no settings table"},
        {"settings with other columns", [&] { makeDatabase("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT, extra INTEGER)"); },
         "is not (key TEXT PRIMARY KEY, value INTEGER)"},
        {"a value that is not a whole number",
         [&] { makeDatabase("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES ('k', 'text')"); },
         "is not a 32-bit integer"},
        {"a value past 32 bits",
         [&] {
             // 4294967296 is 2^32, whose low 32 bits are all zero. Cutting it down to an int32_t
             // would quietly give 0, so the range has to be checked before the value is narrowed.
             makeDatabase("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES ('k', 4294967296)");
         },
         "is not a 32-bit integer"},
        {"a damaged page",
         [&] {
             makeDatabase("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES ('k', 1)");
             // With 4096-byte pages, offset 4096 starts the second page. Up to 64 bytes from there
             // are overwritten and the file keeps its length.
             std::string bytes = bytesOf(path);
             // Wreck the second page (the table) but keep the header, so only the check finds it.
             for (size_t i = 4096; i < bytes.size() && i < 4096 + 64; ++i) bytes[i] = char(0xEE);
             writeBytes(bytes);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the folder is emptied and made again before each. This also
        // removes the previous case's kept-aside file.
        TearDown();
        SetUp();
        c.make();
        // Read before the store opens, because opening moves the file to another name.
        const std::string before = bytesOf(path);

        SqlitePrefs p(path, &log);
        EXPECT_TRUE(p.all().empty());
        ASSERT_FALSE(p.keptAsidePath().empty());
        EXPECT_EQ(bytesOf(p.keptAsidePath()), before);
        auto errs = errors();
        ASSERT_FALSE(errs.empty());
        const std::string& msg = errs.back();
        EXPECT_NE(msg.find("stored settings at " + path + " could not be read ("), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
        // SQLite's own messages can span lines, but the log entry must stay on one.
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        EXPECT_NE(msg.find("kept aside as " + p.keptAsidePath() + "; starting with an empty store"), std::string::npos) << msg;

        p.setInt("Fresh", 5);
        ASSERT_TRUE(p.flush());
        SqlitePrefs again(path, &log);
        EXPECT_EQ(again.getInt("Fresh"), 5);
    }
}

TEST_F(SqlitePrefsTest, ASecondDamagedFileGetsItsOwnName) {
    writeBytes("first damaged file, not a database at all......................................................");
    SqlitePrefs first(path, &log);
    std::string aside1 = first.keptAsidePath();
    // Clears whatever the first store now has at path. fs::remove does not throw when nothing is
    // there.
    fs::remove(path);
    writeBytes("second damaged file, not a database either.....................................................");
    SqlitePrefs second(path, &log);
    std::string aside2 = second.keptAsidePath();
    ASSERT_FALSE(aside1.empty());
    ASSERT_FALSE(aside2.empty());
    EXPECT_NE(aside1, aside2);
    EXPECT_EQ(keptAside().size(), 2u);
}

TEST_F(SqlitePrefsTest, AFileThatCannotBeOpenedIsKeptAside) {
    // Root ignores file mode bits, so mode 0 would not stop it from opening the file.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    {
        SqlitePrefs p(path, &log);
        p.setInt("a", 1);
        ASSERT_TRUE(p.flush());
    }
    ::chmod(path.c_str(), 0);
    SqlitePrefs p(path, &log);
    EXPECT_TRUE(p.all().empty());
    ASSERT_FALSE(p.keptAsidePath().empty());
    ::chmod(p.keptAsidePath().c_str(), 0600);
    // Opening the kept-aside file as a store shows that the values survived the move. Its mode had
    // to be restored first.
    SqlitePrefs aside(p.keptAsidePath(), &log);
    EXPECT_EQ(aside.getInt("a"), 1);
}

// A write that fails (here: another connection holds the lock) keeps every
// value in memory, says why, and the next flush writes them.
TEST_F(SqlitePrefsTest, AFailedFlushKeepsTheValuesAndReportsWhy) {
    SqlitePrefs p(path, &log, 10);
    p.setInt("a", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, without waiting for a write. The store was opened
    // before this, so the flush is what meets the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(p.flush());
    EXPECT_EQ(p.getInt("a"), 1);
    // Staying dirty is what lets the later flush know it still has work to do.
    EXPECT_TRUE(p.dirty());
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("could not be written to " + path), std::string::npos) << errors().back();

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(p.flush());
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.getInt("a"), 1);
}

// A file another run is writing is not damaged: it is left alone and never written over.
TEST_F(SqlitePrefsTest, ABusyFileIsNeitherKeptAsideNorOverwritten) {
    {
        SqlitePrefs p(path, &log);
        p.setInt("theirs", 9);
        ASSERT_TRUE(p.flush());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // Here the lock is held before the store opens, so opening itself meets a busy file. That
        // must not count as damage, or another run's good settings would be moved away.
        SqlitePrefs p(path, &log, 10);
        EXPECT_TRUE(p.keptAsidePath().empty());
        p.setInt("mine", 1);
        EXPECT_FALSE(p.flush());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(keptAside().empty());
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"theirs", 9}}));
}

TEST_F(SqlitePrefsTest, ASaveFolderThatCannotBeMadeGivesAnInMemoryStore) {
    // A regular file at path makes it impossible to create path/save beneath it, whatever the
    // user's rights.
    writeBytes("a file where a folder should go");
    auto store = engine::openSettings(path + "/save", log);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<engine::MemoryPrefs*>(store.get()), nullptr);
    store->setInt("a", 1);
    EXPECT_EQ(store->getInt("a"), 1);
    // The in-memory store reports a successful flush although nothing reaches the disk, so callers
    // need no special case. The single logged error is what tells of the loss.
    EXPECT_TRUE(store->flush());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("the save folder " + path + "/save cannot be used ("), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("settings last only for this run"), std::string::npos);
}

TEST_F(SqlitePrefsTest, OpenSettingsMakesNestedFolders) {
    std::string folder = (dir / "a" / "b").string();
    auto store = engine::openSettings(folder, log);
    auto* sql = dynamic_cast<SqlitePrefs*>(store.get());
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->path(), folder + "/settings.sqlite");
    // The database file exists as soon as the store opens, before any value is set or flushed.
    EXPECT_TRUE(fs::exists(sql->path()));
    EXPECT_TRUE(errors().empty());
}

TEST(SaveFolder, FollowsXdgDataHomeThenHome) {
    // The environment belongs to the whole process, so the old values are copied into strings
    // before setenv can invalidate the pointers from getenv.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(engine::defaultSaveFolder(), "/xdg/data/tattoo-studio");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is treated like an unset one, and the folder under HOME is used.
    EXPECT_EQ(engine::defaultSaveFolder(), "/home/player/.local/share/tattoo-studio");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::defaultSaveFolder(), "/home/player/.local/share/tattoo-studio");
    if (oldXdg.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
