#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

// The stored settings in one SQLite file (table settings: key TEXT PRIMARY
// KEY, value INTEGER). Reads and writes stay in memory; flush() writes what
// changed since the last flush in one transaction, committed to a write-ahead
// log (PATH-wal, with its index PATH-shm): a run killed right after a flush
// has lost nothing of it.
//
// A file that SQLite says is damaged or not a database, or that holds another
// schema, is renamed aside to PATH.damaged-<UTC time> and the store starts
// empty, so the player's old file is never overwritten; its -wal and -shm
// files go aside with it, untouched. When the file is only busy (another run
// holds it) or could not be kept aside, the store still runs, in memory, and
// flush() refuses to write over the file.
//
// Any other failure (a full disk, an I/O error, a read-only folder, no
// permission) says nothing about the file, which is left as it is: the store
// reads it without the shared index file (-shm) it could not make, or else as
// a read-only snapshot (then nothing is written over it), or else plays on in
// memory; the log says which, once.
//
// flushSoon() hands the changes to a writer thread of the store's own and
// returns at once, so a frame never waits for the disk; flush() waits for
// the writer, then writes what is still unwritten, and is durable when it
// returns true; the destructor lets the writer finish. A failure of the
// writer is logged on the game's thread, at the next flush or flushSoon.
//
// A journal is never played back into a file it was not written for: one
// found while PATH is missing is kept aside under a PATH.damaged-<UTC time>
// name of its own before a new file is made.
class SqlitePrefs final : public Prefs {
public:
    // Problems go to log as errors; log may be null (tests). A file another
    // run holds is waited for up to busyTimeoutMs.
    //
    // With createInBackground, a store that does not exist yet (nothing to
    // read: it starts empty either way) is made on the writer thread, so the
    // first frame does not wait for the disk's syncs; what the game saves
    // meanwhile is written once the file is there. A failure is logged like
    // the writer's, at the next flush or flushSoon. Leftover journals of a
    // missing file are still dealt with here and now.
    enum class Creation { Now, InBackground };
    SqlitePrefs(std::string path, Log* log, int busyTimeoutMs = 2000, Creation creation = Creation::Now);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool flush() override;
    void flushSoon() override;

    const std::string& path() const { return path_; }
    // Where a damaged file was kept aside at open; empty when none was.
    const std::string& keptAsidePath() const { return keptAside_; }
    // False when the file could not be opened or created; flush() retries.
    // Waits for a creation in the background.
    bool open();
    // How long a write waits for another run's lock before it gives up.
    void setBusyTimeout(int milliseconds);

private:
    enum class Read { Ok, Missing, Damaged, Busy, Unavailable };
    // Shared: the usual open. Exclusive: this run alone, its WAL index in
    // memory (no -shm file to make). Snapshot: read-only, without locks or journals.
    enum class Access { Shared, Exclusive, Snapshot };
    Read readExisting(std::string& why, Access access = Access::Shared);
    // After an open that failed for a reason other than damage or a lock.
    void readDespiteFault(const std::string& why);
    // On the writer thread (background) it reads and changes neither the
    // game's values nor dirty(), and a file another run made first is not used.
    bool createFresh(std::string& why, bool background = false);
    void keepAside(const std::string& why);
    // Journals (and WAL files) at PATH while PATH itself is missing.
    void keepOrphansAside();
    // PATH.new-<pid> files of runs that were killed while creating the store.
    void removeDeadRunsTemporaries();
    bool openDatabase(int flags, std::string& why, Access access = Access::Shared);
    void closeDatabase();
    void useWriteAheadLog();
    // The flush's statements, prepared once per open file.
    bool prepareWrites();
    void finalizeWrites();
    void report(const std::string& text) const;
    // The flush's transaction: what changed in `values` since stored_; the
    // reason in `why` when it failed (nothing is logged here: the writer
    // thread runs it too).
    bool writeValues(const std::map<std::string, int32_t>& values, std::string& why);
    void writerLoop();
    void waitForWriter();
    void reportWriterFailures();

    std::string path_;
    Log* log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    int busyTimeoutMs_ = 2000;
    bool writable_ = true;  // false when writing would overwrite a file we could not read
    std::string keptAside_;
    std::map<std::string, int32_t> stored_;  // what the file holds after the last read or flush

    // The writer thread, made at the first flushSoon. stored_, db_'s writes
    // and the statements are its own while it writes.
    std::thread writer_;
    std::mutex writerMutex_;
    std::condition_variable writerWake_, writerIdle_;
    std::optional<std::map<std::string, int32_t>> handed_;  // changes the writer has not taken yet
    bool writing_ = false;
    bool creating_ = false;  // the writer makes the file first
    bool stopping_ = false;
    std::vector<std::string> writerFailures_;  // to be logged on the game's thread
};

}  // namespace engine
