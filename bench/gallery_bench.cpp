// The gallery screen with many kept tattoos: its first frame (the index, the
// folder and the first picture; the others follow one a frame), the frames
// until the whole first page shows, and turning to a page not seen before.
// Run: ./build/benchmarks --benchmark_filter=Gallery
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/desktop/libpng_codec.h"
#include "screens/gallery_manager.h"
#include "state/tattoo_gallery.h"

namespace {

namespace fs = std::filesystem;

// A save folder holding n copies of a real kept tattoo.
fs::path galleryOf(int n) {
    fs::path dir = fs::temp_directory_path() / ("gallery-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    if (fs::exists(dir / "gallery" / "index.json")) return dir;
    fs::remove_all(dir);
    engine::FolderSaveFiles files(dir.string());
    engine::Log log;
    const engine::LibpngCodec png{};  // the desktop's, as the game writes them
    TattooGallery g(files, log, png);
    g.load();
    // A real kept tattoo (the thigh of docs/screens.md), so each file is as large as the game's.
    std::ifstream in(std::string(TATTOO_SOURCE_DIR) + "/docs/screenshots/gallery-0-kept.png", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::image::PngImage p;
    if (!png.decode(bytes.data(), bytes.size(), p)) return dir;
    for (int k = 0; k < n; ++k) {
        KeptTattoo t;
        t.level = k % 12 + 1;
        t.savedAt = 1766448000 + k * 600;
        std::string why;
        g.keep(p, t, why);
    }
    return dir;
}

void BM_GalleryOpen(benchmark::State& state) {
    const fs::path save = galleryOf(int(state.range(0)));
    for (auto _ : state) {
        engine::Engine e(engine::EngineConfig{std::string(TATTOO_SOURCE_DIR) + "/data", 1, save.string()});
        e.services().png = std::make_shared<engine::LibpngCodec>();
        setUpGameEngine(e);
        e.scenes().loadNow("Gallery");
        const int frames = int(state.range(1));
        for (int f = 0; f < frames; ++f) e.frame(1.0 / 60);  // the manager starts: index, folder, then a picture a frame
        benchmark::DoNotOptimize(e.find("Gallery"));
        state.PauseTiming();
        e.shutdown();
        state.ResumeTiming();
    }
    fs::remove_all(save);
}
// Args: tattoos kept, frames run (1: the first frame; 7: the whole first page).
BENCHMARK(BM_GalleryOpen)->Args({0, 1})->Args({6, 1})->Args({300, 1})->Args({300, 7})->Unit(benchmark::kMillisecond);

void BM_GalleryNextPage(benchmark::State& state) {
    const fs::path save = galleryOf(int(state.range(0)));
    engine::Engine e(engine::EngineConfig{std::string(TATTOO_SOURCE_DIR) + "/data", 1, save.string()});
    e.services().png = std::make_shared<engine::LibpngCodec>();
    setUpGameEngine(e);
    e.scenes().loadNow("Gallery");
    e.frame(1.0 / 60);
    GalleryManager& m = *e.find("Gallery")->getComponent<GalleryManager>();
    for (auto _ : state) {
        m.NextPage();
        for (int f = 0; f < 6; ++f) e.frame(1.0 / 60);  // the six pictures of a page not decoded yet
        if (m.page() + 1 >= m.pageCount()) {
            // Far from the pages still decoded, so each turn decodes six pictures.
            state.PauseTiming();
            while (m.page() > 0) m.PreviousPage();
            state.ResumeTiming();
        }
    }
    e.shutdown();
    fs::remove_all(save);
}
BENCHMARK(BM_GalleryNextPage)->Arg(300)->Unit(benchmark::kMillisecond);

// A level's end keeping its tattoo, with n tattoos already in the gallery's
// index (their pictures are not needed: a keep reads neither the index nor the
// folder). The time and the bytes written should not grow with n. Each keep
// is timed with its syncs (which the game does on the save files' writer thread).
void BM_GalleryKeep(benchmark::State& state) {
    const int n = int(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("gallery-keep-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::remove_all(dir);
    fs::create_directories(dir / "gallery");
    {
        std::ofstream index(dir / "gallery" / "index.json");
        index << "{\"version\": 1, \"tattoos\": [";
        for (int k = n; k >= 1; --k)
            index << (k == n ? "" : ",") << "{\"file\": \"" << TattooGallery::fileName(k, 1, 1766448000)
                  << "\", \"level\": 1, \"savedAt\": 1766448000}";
        index << "]}\n";
        std::ofstream(dir / "gallery" / "changes.jsonl") << "{\"n\": " << n << "}\n";
    }
    engine::FolderSaveFiles files(dir.string());
    engine::Log log;
    engine::image::PngImage p;
    p.width = 600;
    p.height = 467;
    p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 200);
    const engine::LibpngCodec png{};
    for (auto _ : state) {
        TattooGallery g(files, log, png);
        KeptTattoo t;
        t.level = 3;
        t.savedAt = 1766448000;
        std::string why;
        benchmark::DoNotOptimize(g.keep(p, t, why));
        files.settle();  // the keep made durable, as its syncs on the writer thread do
    }
    state.counters["index_MB"] = double(fs::file_size(dir / "gallery" / "index.json")) / 1e6;
    fs::remove_all(dir);
}
BENCHMARK(BM_GalleryKeep)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
