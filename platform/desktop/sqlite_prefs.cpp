#include "platform/desktop/sqlite_prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"
#include "platform/storage/save_files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema = "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Makes a rename or link survive a power cut, as SQLite does for its own files.
void syncFolderOf(const std::string& file) {
    fs::path dir = fs::path(file).parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool sameText(const unsigned char* a, const char* b) {
    if (!a) return false;
    return strcasecmp(reinterpret_cast<const char*>(a), b) == 0;
}

// A kept-aside name that neither the file nor any of its companions uses yet.
std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + utcStamp(std::time(nullptr));
    std::string aside = base;
    auto taken = [](const std::string& name) {
        if (exists(name)) return true;
        for (const char* suffix : kCompanions)
            if (exists(name + suffix)) return true;
        return false;
    };
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// True when `name` is PATH.new-<pid> (or one of its companions) of a run
// that no longer lives: the leftover of a run killed while it first created
// the store.
bool isDeadRunsTemporary(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    std::string rest = name.substr(prefix.size());
    for (const char* suffix : kCompanions) {
        size_t n = std::strlen(suffix);
        if (rest.size() > n && rest.compare(rest.size() - n, n, suffix) == 0) {
            rest.resize(rest.size() - n);
            break;
        }
    }
    if (rest.empty() || rest.size() > 10 || rest.find_first_not_of("0123456789") != std::string::npos) return false;
    long pid = std::stol(rest);
    if (pid <= 0 || pid == long(::getpid())) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// One prepared statement, finalised on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// Only these say the file itself is bad; a full disk or an I/O error says nothing about it.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file name as an SQLite URI path.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

SqlitePrefs::SqlitePrefs(std::string path, Log* log, int busyTimeoutMs, Creation creation)
    : path_(std::move(path)), log_(log), busyTimeoutMs_(busyTimeoutMs) {
    removeDeadRunsTemporaries();
    std::string why;
    Read r = exists(path_) ? readExisting(why) : Read::Missing;
    switch (r) {
        case Read::Ok: break;
        case Read::Missing:
            if (creation == Creation::InBackground) {
                // Leftovers are kept aside (and logged) on this thread; the file is made on the writer's.
                keepOrphansAside();
                creating_ = true;
                writer_ = std::thread(&SqlitePrefs::writerLoop, this);
                break;
            }
            if (!createFresh(why))
                report("stored settings at " + path_ + " could not be created (" + why + "); settings last only for this run");
            break;
        case Read::Busy:
            writable_ = false;
            report("stored settings at " + path_ + " are in use (" + why + "); starting with an empty store that is not written over them");
            break;
        case Read::Damaged: keepAside(why); break;
        case Read::Unavailable: readDespiteFault(why); break;
    }
}

void SqlitePrefs::readDespiteFault(const std::string& why) {
    const std::string head = "stored settings at " + path_ + " could not be opened as usual (" + why + "); ";
    std::string again;
    // On a nearly full disk the -shm index is what cannot be made: without it, the file reads as ever.
    Read r = readExisting(again, Access::Exclusive);
    if (r == Read::Ok) {
        report(head + "the progress was read and the game plays on; a save that fails says so");
        return;
    }
    if (r == Read::Damaged) {
        keepAside(again);
        return;
    }
    // A read-only folder: the file can still be read as it stands, and is never written over.
    r = readExisting(again, Access::Snapshot);
    closeDatabase();
    writable_ = false;
    if (r == Read::Ok) {
        report(head + "the progress was read; it is kept in memory for this run and the file is left as it is");
        return;
    }
    values_.clear();
    stored_.clear();
    dirty_ = false;
    report(head + "the game plays on in memory and the file is left as it is");
}

SqlitePrefs::~SqlitePrefs() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(writerMutex_);
            stopping_ = true;  // after what it was handed
        }
        writerWake_.notify_one();
        writer_.join();
    }
    reportWriterFailures();
    closeDatabase();
}

void SqlitePrefs::writerLoop() {
    std::unique_lock lock(writerMutex_);
    if (creating_) {
        lock.unlock();
        std::string why;
        const bool made = createFresh(why, true);
        lock.lock();
        creating_ = false;
        if (!made)
            writerFailures_.push_back("stored settings at " + path_ + " could not be created (" + why +
                                      "); settings last only for this run");
        writerIdle_.notify_all();
    }
    for (;;) {
        writerWake_.wait(lock, [&] { return handed_.has_value() || stopping_; });
        if (!handed_) return;
        std::map<std::string, int32_t> values = std::move(*handed_);
        handed_.reset();
        // No file (its making failed): the values stay in memory, and the
        // game's next flush tries again and says why.
        if (!db_ || !writable_) continue;
        writing_ = true;
        lock.unlock();
        std::string why;
        const bool ok = writeValues(values, why);
        lock.lock();
        writing_ = false;
        if (!ok)
            writerFailures_.push_back("stored settings could not be written to " + path_ + " (" + why +
                                      "); they stay in memory and the next flush tries again");
        writerIdle_.notify_all();
    }
}

void SqlitePrefs::waitForWriter() {
    if (!writer_.joinable()) return;
    std::unique_lock lock(writerMutex_);
    writerIdle_.wait(lock, [&] { return !handed_ && !writing_ && !creating_; });
}

bool SqlitePrefs::open() {
    waitForWriter();
    return db_ != nullptr;
}

void SqlitePrefs::reportWriterFailures() {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(writerMutex_);
        failures.swap(writerFailures_);
    }
    for (const std::string& f : failures) report(f);
}

void SqlitePrefs::flushSoon() {
    reportWriterFailures();
    {
        // Still being made: the writer writes these once the file is there.
        std::lock_guard lock(writerMutex_);
        if (creating_) {
            handed_ = values_;
            dirty_ = false;
            writerWake_.notify_one();
            return;
        }
    }
    // A store that is not open yet, or must not be written, goes the careful
    // way on this thread (it is made, or the refusal logged).
    if (!writable_ || !db_) {
        flush();
        return;
    }
    if (!writer_.joinable()) writer_ = std::thread(&SqlitePrefs::writerLoop, this);
    {
        std::lock_guard lock(writerMutex_);
        handed_ = values_;
    }
    writerWake_.notify_one();
    dirty_ = false;
}

void SqlitePrefs::setBusyTimeout(int milliseconds) {
    waitForWriter();
    busyTimeoutMs_ = milliseconds;
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void SqlitePrefs::report(const std::string& text) const {
    if (log_) log_->error(text);
}

bool SqlitePrefs::openDatabase(int flags, std::string& why, Access access) {
    closeDatabase();
    sqlite3* db = nullptr;
    int rc = access == Access::Snapshot ? sqlite3_open_v2(("file:" + uriPath(path_) + "?immutable=1").c_str(), &db,
                                                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                                        : sqlite3_open_v2(path_.c_str(), &db, flags, nullptr);
    // Before the first read, so a WAL file's index lives in this run's memory.
    if (rc == SQLITE_OK && access == Access::Exclusive) rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    db_ = db;
    return true;
}

void SqlitePrefs::finalizeWrites() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &put_, &del_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void SqlitePrefs::closeDatabase() {
    finalizeWrites();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Commits go to a write-ahead log, synced only when it is copied back into
// the file: a commit is one write to the log, which survives a crash of the
// process (the system still holds it); a power cut can lose the last commits
// but never damages the file. A file another run holds in the old journal
// mode stays in it, with a sync on every commit.
void SqlitePrefs::useWriteAheadLog() {
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    bool wal = mode.ok() && sqlite3_step(mode.get()) == SQLITE_ROW && sameText(sqlite3_column_text(mode.get(), 0), "wal");
    if (wal) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

bool SqlitePrefs::prepareWrites() {
    if (put_) return true;
    auto prepare = [&](const char* sql, sqlite3_stmt*& into) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &into, nullptr) == SQLITE_OK;
    };
    if (prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) && prepare("DELETE FROM settings WHERE key = ?1", del_) &&
        prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", put_))
        return true;
    finalizeWrites();
    return false;
}

SqlitePrefs::Read SqlitePrefs::readExisting(std::string& why, Access access) {
    if (!openDatabase(SQLITE_OPEN_READWRITE, why, access)) return exists(path_) ? Read::Unavailable : Read::Missing;

    auto failed = [&](int rc) {
        why = sqlite3_errmsg(db_);
        return isDamage(rc) ? Read::Damaged : isBusy(rc) ? Read::Busy : Read::Unavailable;
    };

    {
        Statement check(db_, "PRAGMA integrity_check");
        if (!check.ok()) return failed(check.prepareCode());
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failed(rc);
        const unsigned char* first = sqlite3_column_text(check.get(), 0);
        if (!sameText(first, "ok")) {
            why = std::string("integrity check: ") + (first ? reinterpret_cast<const char*>(first) : "no answer");
            std::replace(why.begin(), why.end(), '\n', ' ');  // one log entry, one line
            return Read::Damaged;
        }
    }
    {
        Statement kind(db_, "SELECT type FROM sqlite_schema WHERE name = 'settings'");
        if (!kind.ok()) return failed(kind.prepareCode());
        int rc = sqlite3_step(kind.get());
        if (rc == SQLITE_DONE) {
            why = "no settings table";
            return Read::Damaged;
        }
        if (rc != SQLITE_ROW) return failed(rc);
        if (!sameText(sqlite3_column_text(kind.get(), 0), "table")) {
            why = "settings is not a table";
            return Read::Damaged;
        }
    }
    {
        Statement columns(db_, "PRAGMA table_info(settings)");
        if (!columns.ok()) return failed(columns.prepareCode());
        int count = 0;
        bool keyOk = false, valueOk = false;
        int rc;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
            ++count;
            const unsigned char* name = sqlite3_column_text(columns.get(), 1);
            const unsigned char* type = sqlite3_column_text(columns.get(), 2);
            int pk = sqlite3_column_int(columns.get(), 5);
            if (sameText(name, "key") && sameText(type, "TEXT") && pk == 1) keyOk = true;
            if (sameText(name, "value") && sameText(type, "INTEGER") && pk == 0) valueOk = true;
        }
        if (rc != SQLITE_DONE) return failed(rc);
        if (count != 2 || !keyOk || !valueOk) {
            why = "the settings table is not (key TEXT PRIMARY KEY, value INTEGER)";
            return Read::Damaged;
        }
    }

    std::map<std::string, int32_t> read;
    {
        Statement rows(db_, "SELECT key, value FROM settings");
        if (!rows.ok()) return failed(rows.prepareCode());
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
                why = "a key that is not text";
                return Read::Damaged;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0)), size_t(sqlite3_column_bytes(rows.get(), 0)));
            sqlite3_int64 v = sqlite3_column_int64(rows.get(), 1);
            if (sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) {
                why = "the value of \"" + key + "\" is not a 32-bit integer";
                return Read::Damaged;
            }
            read[key] = int32_t(v);
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }
    values_ = read;
    stored_ = std::move(read);
    dirty_ = false;
    if (access != Access::Snapshot) useWriteAheadLog();
    return Read::Ok;
}

// Builds the new file under a temporary name and links it into place, so a
// crash half-way never leaves an empty settings file behind.
bool SqlitePrefs::createFresh(std::string& why, bool background) {
    closeDatabase();
    std::string temp = path_ + ".new-" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove(temp, ec);
    fs::remove(temp + "-journal", ec);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        fs::remove(temp, ec);
        return false;
    }
    sqlite3_close(db);

    // A journal left here belongs to a file that is gone; SQLite would play
    // it back into the new one. (In the background they were seen to first.)
    if (!background) keepOrphansAside();
    if (::link(temp.c_str(), path_.c_str()) != 0) {
        int err = errno;
        if (err == EEXIST && background) {
            // The game already runs on an empty store: it must not write over theirs.
            fs::remove(temp, ec);
            writable_ = false;
            why = "another run created it meanwhile; it is not written over";
            return false;
        }
        if (err == EEXIST) {
            // Another run made it first: use theirs.
            fs::remove(temp, ec);
            Read r = readExisting(why);
            if (r == Read::Ok) return true;
            writable_ = false;
            why = "another run created it and it could not be read: " + why;
            return false;
        }
        // Folders without hard links: a rename is the next best thing.
        fs::rename(temp, path_, ec);
        if (ec) {
            why = ec.message();
            fs::remove(temp, ec);
            return false;
        }
    } else {
        fs::remove(temp, ec);
    }
    syncFolderOf(path_);

    if (!openDatabase(SQLITE_OPEN_READWRITE, why)) return false;
    useWriteAheadLog();
    stored_.clear();
    if (!background) dirty_ = !values_.empty();
    return true;
}

void SqlitePrefs::keepAside(const std::string& why) {
    // Closing would copy a damaged file's WAL into it and delete the WAL:
    // the file goes aside as it is, with its WAL and index beside it.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDatabase();
    const std::string aside = freeAsideName(path_);

    // The companions get their second name first, so a kill at any point
    // leaves each journal beside its database: here, aside, or both (a
    // second name that keepOrphansAside later drops).
    std::error_code ec;
    std::vector<const char*> linked;
    for (const char* suffix : kCompanions)
        if (exists(path_ + suffix) && ::link((path_ + suffix).c_str(), (aside + suffix).c_str()) == 0) linked.push_back(suffix);
    fs::rename(path_, aside, ec);
    if (ec) {
        std::error_code ignored;
        for (const char* suffix : linked) fs::remove(aside + suffix, ignored);
        writable_ = false;
        report("stored settings at " + path_ + " could not be read (" + why + ") and could not be kept aside (" + ec.message() +
               "); starting with an empty store that is not written over them");
        return;
    }
    for (const char* suffix : kCompanions) {
        if (!exists(path_ + suffix)) continue;
        if (std::find(linked.begin(), linked.end(), suffix) != linked.end())
            fs::remove(path_ + suffix, ec);
        else
            fs::rename(path_ + suffix, aside + suffix, ec);  // folders without hard links
    }
    syncFolderOf(path_);
    keptAside_ = aside;
    report("stored settings at " + path_ + " could not be read (" + why + "); kept aside as " + aside + "; starting with an empty store");

    values_.clear();
    stored_.clear();
    dirty_ = false;
    std::string createWhy;
    if (!createFresh(createWhy))
        report("stored settings at " + path_ + " could not be created (" + createWhy + "); settings last only for this run");
}

void SqlitePrefs::keepOrphansAside() {
    std::string aside;
    for (const char* suffix : kCompanions) {
        const std::string orphan = path_ + suffix;
        struct stat st {};
        if (::lstat(orphan.c_str(), &st) != 0) continue;
        std::error_code ec;
        if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
            // A second name of a journal that was kept aside with its file
            // by a run killed half-way.
            fs::remove(orphan, ec);
            if (!ec) continue;
        }
        if (aside.empty()) aside = freeAsideName(path_);
        fs::rename(orphan, aside + suffix, ec);
        std::string done = "kept aside as " + aside + suffix;
        if (ec) {
            done = "it could not be kept aside (" + ec.message() + ") and was removed";
            fs::remove(orphan, ec);  // better lost than played back into the new file
        }
        report("stored settings at " + path_ + " were missing but their " + (suffix + 1) + " file was there; " + done +
               "; starting with an empty store");
    }
    if (!aside.empty()) syncFolderOf(path_);
}

void SqlitePrefs::removeDeadRunsTemporaries() {
    const fs::path file(path_);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + ".new-";
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    std::vector<fs::path> litter;
    for (; !ec && it != end; it.increment(ec))
        if (isDeadRunsTemporary(it->path().filename().string(), prefix)) litter.push_back(it->path());
    for (const fs::path& p : litter) fs::remove(p, ec);
}

bool SqlitePrefs::flush() {
    waitForWriter();
    reportWriterFailures();
    if (!writable_) {
        report("stored settings were not written to " + path_ + ": the file there could not be read at start; they stay in memory");
        return false;
    }
    if (!db_) {
        std::string why;
        bool ready = !exists(path_) && createFresh(why);
        if (!ready) {
            if (why.empty()) why = "a file appeared there that this run did not read";
            report("stored settings could not be written to " + path_ + " (" + why + "); they stay in memory");
            return false;
        }
    }
    std::string why;
    if (!writeValues(values_, why)) {
        report("stored settings could not be written to " + path_ + " (" + why + "); they stay in memory and the next flush tries again");
        return false;
    }
    dirty_ = false;
    return true;
}

bool SqlitePrefs::writeValues(const std::map<std::string, int32_t>& values, std::string& why) {
    std::vector<const std::string*> removed;
    for (auto& [key, value] : stored_)
        if (!values.count(key)) removed.push_back(&key);
    std::vector<std::pair<const std::string*, int32_t>> changed;
    for (auto& [key, value] : values) {
        auto it = stored_.find(key);
        if (it == stored_.end() || it->second != value) changed.emplace_back(&key, value);
    }
    if (removed.empty() && changed.empty()) return true;

    auto fail = [&]() {
        if (why.empty()) why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // Each statement is reset straight after its step, so none stays active
    // past a failure.
    auto run = [](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    if (!prepareWrites()) return fail();
    if (!run(begin_)) return fail();
    for (const std::string* key : removed) {
        sqlite3_bind_text(del_, 1, key->data(), int(key->size()), SQLITE_TRANSIENT);
        if (!run(del_)) return fail();
    }
    for (auto& [key, value] : changed) {
        sqlite3_bind_text(put_, 1, key->data(), int(key->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(put_, 2, value);
        if (!run(put_)) return fail();
    }
    if (!run(commit_)) return fail();
    stored_ = values;
    return true;
}

}  // namespace engine
