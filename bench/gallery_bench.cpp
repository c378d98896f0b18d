// The gallery screen with many kept tattoos: opening it (the index, the
// folder, and the six pictures of the first page) and turning a page.
// Run: ./build/benchmarks --benchmark_filter=Gallery
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/game_registry.h"
#include "platform/core/engine.h"
#include "screens/gallery_manager.h"
#include "state/tattoo_gallery.h"

namespace {

namespace fs = std::filesystem;

// A save folder holding n tattoos of the kept size, with gradients and noise
// so each PNG is about as large as a real one.
fs::path galleryOf(int n) {
    fs::path dir = fs::temp_directory_path() / ("gallery-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    if (fs::exists(dir / "gallery" / "index.json")) return dir;
    fs::remove_all(dir);
    engine::FolderSaveFiles files(dir.string());
    engine::Log log;
    TattooGallery g(files, log);
    g.load();
    engine::image::PngImage p;
    p.width = 600;
    p.height = 467;
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    uint32_t seed = 7;
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        seed = seed * 1664525u + 1013904223u;
        const size_t x = (i / 4) % 600, y = (i / 4) / 600;
        p.rgba[i] = uint8_t(200 + x % 40);
        p.rgba[i + 1] = uint8_t(150 + y % 50);
        p.rgba[i + 2] = uint8_t((seed >> 24) % 24 + 120);
        p.rgba[i + 3] = 255;
    }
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
        registerGameComponents(e.registry());
        e.scenes().loadNow("Gallery");
        e.frame(1.0 / 60);  // the manager starts: index, folder, first page
        benchmark::DoNotOptimize(e.find("Gallery"));
        state.PauseTiming();
        e.shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GalleryOpen)->Arg(6)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GalleryNextPage(benchmark::State& state) {
    const fs::path save = galleryOf(int(state.range(0)));
    engine::Engine e(engine::EngineConfig{std::string(TATTOO_SOURCE_DIR) + "/data", 1, save.string()});
    registerGameComponents(e.registry());
    e.scenes().loadNow("Gallery");
    e.frame(1.0 / 60);
    GalleryManager& m = *e.find("Gallery")->getComponent<GalleryManager>();
    for (auto _ : state) {
        m.NextPage();
        if (m.page() + 1 >= m.pageCount()) {
            state.PauseTiming();
            while (m.page() > 0) m.PreviousPage();
            state.ResumeTiming();
        }
    }
    e.shutdown();
}
BENCHMARK(BM_GalleryNextPage)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
