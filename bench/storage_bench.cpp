// The settings store's flush as the frame sees it (flushSoon, the game's own
// saves) and as a waiting flush() does: a few changed values of a
// store of 60, written and committed. The store (write-ahead log, one write
// per commit) runs beside SQLite's rollback journal with a full sync, the way
// the store committed before, in the same run.
// Run: ./build/benchmarks --benchmark_filter=StoreFlush
// The files live in the current folder, so the figure is the disk's own (a
// temporary folder can be memory, where a sync costs nothing).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;
constexpr double kTargetMedianMs = 1.0;
constexpr int kKeys = 60;
constexpr int kChangedPerFlush = 3;

struct Folder {
    fs::path path = fs::current_path() / ("store-bench-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Times each flush and reports the median and the slowest tenth beside the target.
template <class Flush>
void timeFlushes(benchmark::State& state, Flush&& flush) {
    std::vector<double> ms;
    int round = 0;
    for (auto _ : state) {
        ++round;
        auto start = std::chrono::steady_clock::now();
        if (!flush(round)) {
            state.SkipWithError("a flush failed");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["target_median_ms"] = kTargetMedianMs;
    state.SetLabel(median <= kTargetMedianMs ? "meets the target" : "misses the target");
}

void BM_StoreFlush(benchmark::State& state) {
    Folder folder;
    engine::SqlitePrefs store((folder.path / "settings.sqlite").string(), nullptr);
    for (int k = 0; k < kKeys; ++k) store.setInt("Key" + std::to_string(k), k);
    if (!store.flush()) state.SkipWithError("the first flush failed");
    timeFlushes(state, [&](int round) {
        for (int k = 0; k < kChangedPerFlush; ++k) store.setInt("Key" + std::to_string((round * 7 + k) % kKeys), round);
        return store.flush();
    });
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMillisecond)->Iterations(300);

// What a frame waits for when the game saves: flushSoon hands the changes to
// the store's writer thread. One save a frame at 60 frames a second, so the
// writer works while the frame goes on.
void BM_StoreFlushSoon(benchmark::State& state) {
    Folder folder;
    engine::SqlitePrefs store((folder.path / "settings.sqlite").string(), nullptr);
    for (int k = 0; k < kKeys; ++k) store.setInt("Key" + std::to_string(k), k);
    if (!store.flush()) state.SkipWithError("the first flush failed");
    // The frame's wait is timed; the rest of the frame (a sleep) is not.
    std::vector<double> ms;
    auto nextFrame = std::chrono::steady_clock::now();
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        nextFrame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(nextFrame);
        for (int k = 0; k < kChangedPerFlush; ++k) store.setInt("Key" + std::to_string((round * 7 + k) % kKeys), round);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        store.flushSoon();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!store.flush()) state.SkipWithError("the last flush failed");
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["target_median_ms"] = kTargetMedianMs;
    state.SetLabel(median <= kTargetMedianMs ? "meets the target" : "misses the target");
}
BENCHMARK(BM_StoreFlushSoon)->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

// SQLite's rollback journal with a full sync, statements prepared per flush.
void BM_StoreFlushRollbackJournalPeer(benchmark::State& state) {
    Folder folder;
    sqlite3* db = nullptr;
    const std::string file = (folder.path / "settings.sqlite").string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                     "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    auto write = [&](const std::vector<std::pair<std::string, int>>& rows) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        sqlite3_stmt* put = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &put, nullptr);
        bool ok = put != nullptr;
        for (auto& [key, value] : rows) {
            if (!ok) break;
            sqlite3_bind_text(put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(put, 2, value);
            ok = sqlite3_step(put) == SQLITE_DONE;
            sqlite3_reset(put);
        }
        sqlite3_finalize(put);
        return sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    };
    std::vector<std::pair<std::string, int>> rows;
    for (int k = 0; k < kKeys; ++k) rows.emplace_back("Key" + std::to_string(k), k);
    if (!write(rows)) state.SkipWithError("the first flush failed");
    timeFlushes(state, [&](int round) {
        rows.clear();
        for (int k = 0; k < kChangedPerFlush; ++k) rows.emplace_back("Key" + std::to_string((round * 7 + k) % kKeys), round);
        return write(rows);
    });
    sqlite3_close(db);
}
BENCHMARK(BM_StoreFlushRollbackJournalPeer)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
