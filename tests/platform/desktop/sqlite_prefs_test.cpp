/*
 * Checks the settings store kept in an SQLite file: what outlives a reopen, a killed run, a full
 * disk, a lock or damage, and what the log then says. Many tests follow one path: a store in an
 * inner scope changes values and flushes, the scope's end closes it, and a second store on the
 * same path shows what reached the disk. Raw sqlite3 connections play the part of other runs,
 * holding locks or leaving half-finished files. Damaged files must be moved aside, while files
 * that are locked or cannot be opened must stay in place.
 */
#include "platform/desktop/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/desktop/desktop_platform.h"
#include "platform/log/log.h"
#include "platform/storage/save_folder.h"
#include "tests/support/faulty_sqlite_vfs.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::SqlitePrefs;

namespace {

// The folder is named after the process and the test, so tests can run side by side. Tests that
// loop over cases call TearDown and SetUp themselves to get an empty folder for each case. Neither
// clears the log, so errors of earlier cases are still in it.
class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("prefs-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.sqlite").string();
    }
    void TearDown() override {
        std::error_code ec;
        // Files cannot be removed from a folder without write permission, so the owner's rights
        // come back first. The error_code forms keep a failed cleanup from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Keeps the order of log.recent(); the tests take back() as the newest error.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& e : log.recent())
            if (e.level == engine::LogEntry::Level::Error) out.push_back(e.text);
        return out;
    }

    static std::string bytesOf(const fs::path& p) { return testing_support::readWhole(p); }
    // Replaces the whole file. The stream closes on return, so the bytes are in place before a
    // store opens the path.
    void writeBytes(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // An ASSERT in here leaves only this helper: the test is marked as failed but goes on.
    void makeDatabase(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Only the start of the name is compared, so a log, index or journal moved along with a
    // database counts as a file of its own.
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.sqlite.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }

    // What a run killed in the middle of a flush leaves: the file and its
    // journal (or WAL, with its index), copied into `into` while a
    // transaction that the page cache spilled into the file is open.
    static void crashMidFlush(const fs::path& into, const char* journalMode) {
        const fs::path live = into / "live";
        fs::create_directories(live);
        const std::string db = (live / "settings.sqlite").string();
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
        // With automatic checkpoints off, a WAL is not copied back into the file. A cache of two
        // pages cannot hold what the DELETE changes, so pages go to disk before any commit. Keys
        // compare as text: 'Stars50' is past 'Stars5' and goes, 'Stars1000' sorts before it and
        // stays, so 554 of the 3000 rows are deleted.
        const std::string sql = std::string("PRAGMA journal_mode=") + journalMode +
                                "; PRAGMA wal_autocheckpoint=0;"
                                "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                " INSERT INTO settings SELECT printf('Stars%d', i), i FROM n;"
                                "PRAGMA cache_size=2; BEGIN; DELETE FROM settings WHERE key > 'Stars5';";
        ASSERT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(c);
        // The copy has to come before the ROLLBACK and the close: ending the transaction finishes
        // off the journal, and closing the last connection removes a WAL and its index.
        for (auto& e : fs::directory_iterator(live))
            fs::copy_file(e.path(), into / e.path().filename(), fs::copy_options::overwrite_existing);
        sqlite3_exec(c, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(c);
        fs::remove_all(live);
    }

    fs::path dir;
    std::string path;
    // Stores are handed its address, so it must outlive them; as a member of the fixture it does.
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
        // The second flush must change one stored row and remove another, not just add rows: Coins
        // goes from 250 to 300 and Level disappears.
        p.setInt("Coins", 300);
        p.deleteKey("Level");
        EXPECT_TRUE(p.flush());
    }
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Coins", 300}, {"Max", INT32_MAX}, {"Min", INT32_MIN}}));
    // Loading values from the file does not count as a change to be saved.
    EXPECT_FALSE(again.dirty());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SqlitePrefsTest, UnflushedChangesAreNotOnDisk) {
    {
        SqlitePrefs p(path, &log);
        p.setInt("Kept", 1);
        ASSERT_TRUE(p.flush());
        // Closing a store does not flush on its own: the new key and the deletion are both
        // dropped. Only a write already asked for with flushSoon is waited for.
        p.setInt("Lost", 2);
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
        p.deleteAll();
        ASSERT_TRUE(p.flush());
    }
    SqlitePrefs again(path, &log);
    EXPECT_TRUE(again.all().empty());
    // An emptied store must not pass for a damaged one: a database without a settings table would
    // be moved aside.
    EXPECT_TRUE(keptAside().empty());
}

// A first start makes its store on the writer thread; what the game saves
// meanwhile is written once the file is there, by flush or by the end.
TEST_F(SqlitePrefsTest, AStoreMadeInTheBackgroundKeepsWhatWasSavedMeanwhile) {
    const auto background = SqlitePrefs::Creation::InBackground;
    {
        SqlitePrefs p(path, &log, 2000, background);
        EXPECT_TRUE(p.all().empty());
        p.setInt("Coins", 5);
        p.flushSoon();  // most likely while the file is still being made
        // The change counts as handed over once flushSoon is called, so a clean store may still
        // have a write on its way to the disk.
        EXPECT_FALSE(p.dirty());
        p.setInt("Level", 2);
        // This has to wait for the file to be made and for the write queued before it, and then
        // add Level.
        EXPECT_TRUE(p.flush());
        EXPECT_TRUE(p.open());
    }
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Coins", 5}, {"Level", 2}}));

    const std::string second = (dir / "second.sqlite").string();
    {
        // Nothing here waits for the writer thread, so the destructor has to see both the new file
        // and the write of Stars through.
        SqlitePrefs p(second, &log, 2000, background);
        p.setInt("Stars", 3);
        p.flushSoon();  // and nothing after it but the end of the run
    }
    SqlitePrefs reopened(second, &log);
    EXPECT_EQ(reopened.getInt("Stars"), 3);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SqlitePrefsTest, AStoreThatCannotBeMadeInTheBackgroundSaysSoAndKeepsTheValues) {
    const std::string nowhere = (dir / "no-such-folder" / "settings.sqlite").string();
    SqlitePrefs p(nowhere, &log, 2000, SqlitePrefs::Creation::InBackground);
    p.setInt("a", 1);
    p.flushSoon();
    EXPECT_FALSE(p.flush());
    EXPECT_FALSE(p.open());
    EXPECT_EQ(p.getInt("a"), 1);
    auto errs = errors();
    // The failed creation comes first, then the failed write. flushSoon and flush together report
    // one write failure, not one each.
    ASSERT_EQ(errs.size(), 2u);
    EXPECT_NE(errs[0].find("stored settings at " + nowhere + " could not be created ("), std::string::npos) << errs[0];
    EXPECT_NE(errs[1].find("could not be written to " + nowhere), std::string::npos) << errs[1];
}

// Each of these is kept aside with its bytes untouched and the store starts empty and usable.
TEST_F(SqlitePrefsTest, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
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
             // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would be 0, which looks
             // like a proper value, so the range must be checked before narrowing.
             makeDatabase("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES ('k', 4294967296)");
         },
         "is not a 32-bit integer"},
        {"a damaged page",
         [&] {
             makeDatabase("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES ('k', 1)");
             // With pages of 4096 bytes, SQLite's usual size, the first page ends at byte 4095.
             // Overwriting bytes 4096 to 4159 spoils the start of the second one.
             std::string bytes = bytesOf(path);
             // Wreck the second page (the table) but keep the header, so only the check finds it.
             for (size_t i = 4096; i < bytes.size() && i < 4096 + 64; ++i) bytes[i] = char(0xEE);
             writeBytes(bytes);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.make();
        // Read before the store is made, because its constructor moves the file away.
        const std::string before = bytesOf(path);

        SqlitePrefs p(path, &log);
        EXPECT_TRUE(p.all().empty());
        ASSERT_FALSE(p.keptAsidePath().empty());
        EXPECT_EQ(bytesOf(p.keptAsidePath()), before);
        auto errs = errors();
        ASSERT_FALSE(errs.empty());
        // The log still holds the errors of the cases before, so only the newest entry belongs to
        // this one.
        const std::string& msg = errs.back();
        EXPECT_NE(msg.find("stored settings at " + path + " could not be read ("), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        EXPECT_NE(msg.find("kept aside as " + p.keptAsidePath() + "; starting with an empty store"), std::string::npos) << msg;

        // The old name is free again, so a new file must be made there that a later run can read.
        p.setInt("Fresh", 5);
        ASSERT_TRUE(p.flush());
        SqlitePrefs again(path, &log);
        EXPECT_EQ(again.getInt("Fresh"), 5);
    }
}

// A flush is one write to the write-ahead log: a run killed right after it
// has lost nothing, though the log was never copied back into the file.
TEST_F(SqlitePrefsTest, AFlushSurvivesTheRunBeingKilledRightAfterIt) {
    {
        // This store makes the file and is closed before the fork. An SQLite connection must not
        // be carried into a child process, and a fork copies only the calling thread, so a writer
        // thread would be missing there.
        SqlitePrefs p(path, &log);
        p.setInt("Coins", 1);
        ASSERT_TRUE(p.flush());
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefs p(path, nullptr);
        p.setInt("Coins", 250);
        // This key was never stored; deleting it must not make the flush fail.
        p.deleteKey("Gone");
        p.setInt("Stars", 3);
        // A failed check in the child would not reach the parent's test result, so the exit code
        // carries it: 1 for a failed flush, 2 if the kill did not end the process. SIGKILL runs no
        // destructors, so the store gets no chance to tidy up its log.
        if (!p.flush()) ::_exit(1);
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Closing the last connection in the usual way would have copied the log into the file and
    // removed it.
    EXPECT_GT(fs::file_size(path + "-wal"), 0u) << "the commit is in the log, not yet in the file";

    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Coins", 250}, {"Stars", 3}}));
    EXPECT_TRUE(keptAside().empty());
    EXPECT_TRUE(errors().empty());
}

// A damaged file whose last writes are still in its log goes aside with the
// log and its index, so the kept file reads as it stood.
TEST_F(SqlitePrefsTest, ADamagedFileIsKeptAsideWithItsLog) {
    const fs::path live = dir / "live";
    fs::create_directories(live);
    const std::string liveDb = (live / "settings.sqlite").string();
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(liveDb.c_str(), &c), SQLITE_OK);
    // An INTEGER column in SQLite converts text only if it looks like a number, so 'a lot' is
    // stored as text. With checkpoints off, the table and its row stay in the log.
    ASSERT_EQ(sqlite3_exec(c,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO settings VALUES ('Coins', 'a lot')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(c);
    // Copied while the connection is open, since closing it would move the log into the file and
    // delete both log and index.
    for (auto& e : fs::directory_iterator(live)) fs::copy_file(e.path(), dir / e.path().filename());
    sqlite3_close(c);
    fs::remove_all(live);
    // Read now, because the store below moves the log away.
    const std::string wal = bytesOf(path + "-wal");
    ASSERT_FALSE(wal.empty());
    ASSERT_TRUE(fs::exists(path + "-shm"));

    std::string aside;
    {
        SqlitePrefs p(path, &log);
        EXPECT_TRUE(p.all().empty());
        aside = p.keptAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(bytesOf(aside + "-wal"), wal);
        EXPECT_TRUE(fs::exists(aside + "-shm"));
        ASSERT_FALSE(errors().empty());
        EXPECT_NE(errors().back().find("is not a 32-bit integer"), std::string::npos) << errors().back();
        p.setInt("Fresh", 5);
        ASSERT_TRUE(p.flush());
    }
    // SQLite looks for a log under the database's own name plus "-wal". The row is found only if
    // file and log were renamed alike.
    sqlite3* kept = nullptr;
    ASSERT_EQ(sqlite3_open(aside.c_str(), &kept), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(kept, "SELECT value FROM settings WHERE key = 'Coins'", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "a lot");
    sqlite3_finalize(q);
    sqlite3_close(kept);
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Fresh", 5}}));
}

// A journal plays back into whatever file stands at its name: one whose
// file is gone must never meet a new store, or the new store reads as damaged.
TEST_F(SqlitePrefsTest, AJournalWithoutItsFileIsKeptAsideAndNeverPlayedBack) {
    struct Case {
        const char* name;
        const char* mode;    // the crashed run's journal mode
        const char* suffix;  // the file it left
        // What else the folder holds: a run killed between the renames of keeping a file aside.
        enum { Alone, KeptAsideWithoutIt, KeptAsideWithASecondName } aside;
        // Counts the database as well where the case had already moved it aside: database and
        // journal make 2.
        size_t keptAfter;  // files named settings.sqlite.damaged-* after the open
    };
    const Case cases[] = {
        {"a journal alone", "delete", "-journal", Case::Alone, 1},
        {"a WAL alone", "wal", "-wal", Case::Alone, 2},  // the WAL and its index
        {"a journal whose file was kept aside without it", "delete", "-journal", Case::KeptAsideWithoutIt, 2},
        {"a second name of a journal kept aside with its file", "delete", "-journal", Case::KeptAsideWithASecondName, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        crashMidFlush(dir, c.mode);
        ASSERT_TRUE(fs::exists(path + c.suffix));
        // The log carries over from case to case, so the number of errors so far marks where this
        // case begins.
        const size_t errorsBefore = errors().size();
        const std::string leftover = bytesOf(path + c.suffix);
        const std::string aside = path + ".damaged-20260101T000000Z";
        if (c.aside == Case::Alone) {
            fs::remove(path);
        } else {
            fs::rename(path, aside);
            if (c.aside == Case::KeptAsideWithASecondName) {
                // A hard link gives one journal two names. The one beside the old path has to go,
                // and the one beside the kept database has to stay.
                ASSERT_EQ(::link((path + c.suffix).c_str(), (aside + c.suffix).c_str()), 0);
            }
        }

        {
            SqlitePrefs p(path, &log);
            EXPECT_TRUE(p.all().empty());
            // This path names a database moved aside at this open. Here there was only a leftover,
            // so it stays empty.
            EXPECT_TRUE(p.keptAsidePath().empty());
            p.setInt("Fresh", 5);
            EXPECT_TRUE(p.flush());
        }
        // Checked after the store has closed, because an open store may have a log of its own
        // under the same name.
        EXPECT_FALSE(fs::exists(path + c.suffix));
        SqlitePrefs again(path, &log);
        EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Fresh", 5}}));
        EXPECT_TRUE(again.keptAsidePath().empty());

        auto kept = keptAside();
        EXPECT_EQ(kept.size(), c.keptAfter);
        bool leftoverKept = false;
        for (auto& k : kept) leftoverKept |= bytesOf(k) == leftover;
        EXPECT_TRUE(leftoverKept) << "the leftover is kept, byte for byte";
        auto errs = errors();
        // Drops the errors of earlier cases, so errs[0] below is the first one of this case.
        errs.erase(errs.begin(), errs.begin() + long(errorsBefore));
        for (auto& e : errs) EXPECT_EQ(e.find("could not be"), std::string::npos) << e;
        if (c.aside == Case::KeptAsideWithASecondName) {
            EXPECT_TRUE(errs.empty()) << "the pair was already kept aside";
        } else {
            ASSERT_FALSE(errs.empty());
            // Adding 1 to the suffix skips its dash: "-journal" appears in the message as
            // "journal".
            EXPECT_NE(errs[0].find("were missing but their " + std::string(c.suffix + 1) + " file was there; kept aside as " + path +
                                   ".damaged-"),
                      std::string::npos)
                << errs[0];
        }
    }
}

// A run killed while it first made the store leaves its temporary file; the
// next run clears it, but never another living run's.
TEST_F(SqlitePrefsTest, TemporaryFilesOfKilledRunsAreCleared) {
    // The child ends at once and is then waited for, which leaves a process id that no running
    // process holds. Without the wait it would stay behind as a zombie and could still pass for a
    // living run.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadOnes[] = {path + ".new-" + std::to_string(dead), path + ".new-" + std::to_string(dead) + "-journal"};
    // Three names to leave alone: one with the id of a living process, one whose ending is no
    // process id, and one that belongs to another database.
    const std::string kept[] = {path + ".new-" + std::to_string(::getppid()), path + ".new-notanumber", dir.string() + "/other.new-1"};
    for (auto& f : deadOnes) std::ofstream(f) << "litter";
    for (auto& f : kept) std::ofstream(f) << "not ours to clear";

    SqlitePrefs p(path, &log);
    for (auto& f : deadOnes) EXPECT_FALSE(fs::exists(f)) << f;
    for (auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(p.open());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SqlitePrefsTest, ASecondDamagedFileGetsItsOwnName) {
    writeBytes("first damaged file, not a database at all......................................................");
    SqlitePrefs first(path, &log);
    std::string aside1 = first.keptAsidePath();
    // Makes room for a second damaged file at the same path. Both are moved aside within moments,
    // so a name built from the time alone could come out the same twice.
    fs::remove(path);
    writeBytes("second damaged file, not a database either.....................................................");
    SqlitePrefs second(path, &log);
    std::string aside2 = second.keptAsidePath();
    ASSERT_FALSE(aside1.empty());
    ASSERT_FALSE(aside2.empty());
    EXPECT_NE(aside1, aside2);
    EXPECT_EQ(keptAside().size(), 2u);
}

// Not being able to open a file says nothing about what is in it.
TEST_F(SqlitePrefsTest, AFileThatCannotBeOpenedIsLeftAsItIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    {
        SqlitePrefs p(path, &log);
        p.setInt("a", 1);
        ASSERT_TRUE(p.flush());
    }
    ::chmod(path.c_str(), 0);
    {
        SqlitePrefs p(path, &log);
        // The folder is still writable, so renaming the file would work; the store has to decide
        // against it.
        EXPECT_TRUE(p.keptAsidePath().empty());
        p.setInt("b", 2);
        EXPECT_FALSE(p.flush());
    }
    EXPECT_TRUE(keptAside().empty());
    ::chmod(path.c_str(), 0600);
    // Finding "a" but not "b" shows that the old file is still there and that the refused write
    // did not replace it.
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"a", 1}}));
}

// A nearly full disk cannot take the -shm index, a full one no write, a
// read-only folder no journal: none of it is damage. The progress is read,
// the file is never kept aside or emptied, and the log says so once.
TEST_F(SqlitePrefsTest, DiskFaultsAtOpenKeepTheProgressAndTheFile) {
    using Faults = testing_support::FaultySqliteVfs::Faults;
    struct Case {
        const char* name;
        Faults faults;
        bool saves;  // whether a save of this run reaches the file once the fault is gone
    };
    const Case cases[] = {
        {"no room for the index", {.shm = true}, true},
        {"a full disk", {.shm = true, .writes = true}, false},
        {"a read-only folder", {.shm = true, .wal = true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        {
            SqlitePrefs p(path, &log);
            p.setInt("Cash", 500);
            p.setInt("Levels", 7);
            ASSERT_TRUE(p.flush());
        }
        // Taken after the store has closed, so the values are in the file itself and not in a log
        // beside it.
        const std::string before = bytesOf(path);
        {
            const size_t earlier = errors().size();
            // The faults last as long as this object. It is declared before the store and so
            // destroyed after it, which means that closing the store meets them too.
            testing_support::FaultySqliteVfs faulty(c.faults);
            SqlitePrefs p(path, &log);
            EXPECT_TRUE(p.keptAsidePath().empty());
            EXPECT_EQ(p.getInt("Cash"), 500);
            EXPECT_EQ(p.getInt("Levels"), 7);
            // The trouble at opening is logged once, not again for each value read.
            ASSERT_EQ(errors().size(), earlier + 1);
            EXPECT_NE(errors().back().find("stored settings at " + path + " could not be opened as usual ("), std::string::npos)
                << errors().back();
            p.setInt("Cash", 400);
            EXPECT_EQ(p.flush(), c.saves);
            EXPECT_EQ(p.getInt("Cash"), 400) << "a failed save keeps the value for this run";
            if (!c.saves) {
                EXPECT_EQ(bytesOf(path), before);
            }
        }
        EXPECT_TRUE(keptAside().empty());
        SqlitePrefs again(path, &log);
        // Opened without the faults: 400 if the save got through, otherwise the 500 from before.
        EXPECT_EQ(again.getInt("Cash"), c.saves ? 400 : 500);
        EXPECT_EQ(again.getInt("Levels"), 7);
    }
}

// A write that fails (here: another connection holds the lock) keeps every
// value in memory, says why, and the next flush writes them.
TEST_F(SqlitePrefsTest, AFailedFlushKeepsTheValuesAndReportsWhy) {
    SqlitePrefs p(path, &log, 10);
    p.setInt("a", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock after the store has opened, so it is the flush that runs into it and
    // not the loading.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(p.flush());
    EXPECT_EQ(p.getInt("a"), 1);
    // The failed values still count as unsaved, which is why the flush after the ROLLBACK writes
    // them without another setInt.
    EXPECT_TRUE(p.dirty());
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("could not be written to " + path), std::string::npos) << errors().back();

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(p.flush());
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.getInt("a"), 1);
}

// flushSoon writes on the store's own thread: flush() and the end of the
// store wait for it, and a failure there is logged on the next call here.
TEST_F(SqlitePrefsTest, FlushSoonIsDurableByTheNextFlushOrTheEndAndItsFailuresAreLogged) {
    {
        SqlitePrefs p(path, &log);
        // The requests may pile up faster than they are written. What counts is that the last one
        // wins: n must end as 49, not as an older value written late.
        for (int i = 0; i < 50; ++i) {
            p.setInt("n", i);
            p.flushSoon();
        }
        p.setInt("last", 1);
        p.flushSoon();  // the end of the store waits for it
    }
    {
        SqlitePrefs again(path, &log);
        EXPECT_EQ(again.getInt("n"), 49);
        EXPECT_EQ(again.getInt("last"), 1);
        again.deleteKey("last");
        again.flushSoon();
        EXPECT_TRUE(again.flush());
        // Opened while the store before it is still alive, so the deletion must be on disk because
        // of flush and not because of a close.
        SqlitePrefs third(path, &log);
        EXPECT_FALSE(third.hasKey("last"));
    }
    EXPECT_TRUE(errors().empty());

    SqlitePrefs p(path, &log, 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.setInt("held", 1);
    p.flushSoon();
    EXPECT_FALSE(p.flush()) << "the file is held: neither write gets through";
    ASSERT_GE(errors().size(), 2u) << "the writer's failure and the flush's own";
    for (const std::string& e : errors()) EXPECT_NE(e.find("could not be written to " + path), std::string::npos) << e;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again here: "held" must have stayed pending through both failed writes.
    p.flushSoon();
    EXPECT_TRUE(p.flush());
    SqlitePrefs again(path, &log);
    EXPECT_EQ(again.getInt("held"), 1);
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
    // The lock is held before the store below opens, so loading meets it too. A file that cannot
    // be read just now must not be taken for a damaged one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SqlitePrefs p(path, &log, 10);
        EXPECT_TRUE(p.keptAsidePath().empty());
        p.setInt("mine", 1);
        EXPECT_FALSE(p.flush());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(keptAside().empty());
    SqlitePrefs again(path, &log);
    // "mine" was never written, as its flush failed, and the other run's value is untouched.
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"theirs", 9}}));
}

TEST_F(SqlitePrefsTest, ASaveFolderThatCannotBeMadeGivesAnInMemoryStore) {
    // With a plain file at this path, no folder can be made below it.
    writeBytes("a file where a folder should go");
    auto store = engine::DesktopPlatform("").openStore(path + "/save", log);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<engine::MemoryPrefs*>(store.get()), nullptr);
    store->setInt("a", 1);
    EXPECT_EQ(store->getInt("a"), 1);
    // flush answers true although nothing goes to disk, so the log entry is what tells that the
    // settings will be lost.
    EXPECT_TRUE(store->flush());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("the save folder " + path + "/save cannot be used ("), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("settings last only for this run"), std::string::npos);
}

TEST_F(SqlitePrefsTest, OpenSettingsMakesNestedFolders) {
    std::string folder = (dir / "a" / "b").string();
    auto store = engine::DesktopPlatform("").openStore(folder, log);
    // The cast tells the SQLite store from the in-memory one that openStore falls back to when the
    // folder cannot be used.
    auto* sql = dynamic_cast<SqlitePrefs*>(store.get());
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->path(), folder + "/settings.sqlite");
    // open() has to wait for that thread, so the check for the file must come after it.
    EXPECT_TRUE(sql->open());  // the file is made on the store's thread
    EXPECT_TRUE(fs::exists(sql->path()));
    EXPECT_TRUE(errors().empty());
}

TEST(SaveFolder, FollowsXdgDataHomeThenHome) {
    // Copied into strings, because the pointer getenv returns may no longer hold after a setenv.
    // The environment belongs to the whole process, so the old values are put back for the tests
    // that follow.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(engine::defaultSaveFolder(), "/xdg/data/tattoo-studio");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // The XDG rules allow only absolute paths in this variable, so a relative one counts as not
    // set and HOME decides.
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
