/*
 * Registers a copy of the default SQLite VFS whose files wrap the real ones. SQLite calls open(),
 * which sets up the real file behind the wrapper; later calls go through methods(), which passes
 * them on or returns the error of a chosen fault. The faults and the real VFS are static and
 * shared, so only one instance may be installed at a time, and its connections must be closed
 * before it is destroyed.
 */
#pragma once

// An SQLite file system for tests that fails the way a full disk or a
// read-only folder does, without a mount: while installed it is the default,
// so every connection opened meanwhile goes through it.
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace testing_support {

class FaultySqliteVfs {
public:
    struct Faults {
        bool shm = false;     // the -shm index cannot be made or grown (a nearly full disk)
        bool writes = false;  // every write fails with a full disk
        bool wal = false;     // no -wal file can be opened (a read-only folder)
    };

    explicit FaultySqliteVfs(Faults faults) {
        faults_() = faults;
        // Looked up before registering, or it would find this VFS and forward to itself.
        real_() = sqlite3_vfs_find(nullptr);
        // The copy keeps the real system's other functions and data, so deleting files or
        // resolving paths works as before.
        vfs_ = *real_();
        vfs_.zName = "faulty";
        // SQLite allocates this many bytes per open file, room for the wrapper and the real file
        // behind it: with 8-byte pointers, 16 plus the real size.
        vfs_.szOsFile = int(sizeof(File)) + real_()->szOsFile;
        vfs_.xOpen = &open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultySqliteVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_(), 1);
    }
    FaultySqliteVfs(const FaultySqliteVfs&) = delete;
    FaultySqliteVfs& operator=(const FaultySqliteVfs&) = delete;

private:
    // base must come first, because SQLite's sqlite3_file pointer is cast to File. real points
    // into the same allocation and is not freed separately.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static Faults& faults_() {
        static Faults f;
        return f;
    }
    static sqlite3_vfs*& real_() {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until
        // the real open succeeds.
        f->base.pMethods = nullptr;
        if (faults_().wal && (flags & SQLITE_OPEN_WAL)) return SQLITE_CANTOPEN;
        int rc = real_()->xOpen(real_(), name, f->real, flags, outFlags);
        if (rc == SQLITE_OK) f->base.pMethods = methods();
        return rc;
    }

    static const sqlite3_io_methods* methods() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            // Version 3 announces the shm and fetch methods, so the real file must offer them too.
            io.iVersion = 3;
            io.xClose = [](sqlite3_file* f) {
                sqlite3_file* r = inner(f);
                return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
            };
            io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return inner(f)->pMethods->xRead(inner(f), p, n, at); };
            io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                return faults_().writes ? SQLITE_FULL : inner(f)->pMethods->xWrite(inner(f), p, n, at);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return inner(f)->pMethods->xTruncate(inner(f), size); };
            io.xSync = [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); };
            io.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
            io.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
            io.xCheckReservedLock = [](sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); };
            io.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
            io.xDeviceCharacteristics = [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); };
            io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                // Refused whether or not extend asks for growth.
                return faults_().shm ? SQLITE_IOERR_SHMSIZE : inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
            };
            io.xShmLock = [](sqlite3_file* f, int at, int n, int flags) { return inner(f)->pMethods->xShmLock(inner(f), at, n, flags); };
            io.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
            io.xShmUnmap = [](sqlite3_file* f, int del) { return inner(f)->pMethods->xShmUnmap(inner(f), del); };
            io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return inner(f)->pMethods->xFetch(inner(f), at, n, out);
            };
            io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), at, p); };
            return io;
        }();
        return &m;
    }

    // SQLite keeps a pointer to this member, hence no copying.
    sqlite3_vfs vfs_{};
};

}  // namespace testing_support
