// Colouring canvas figures on the game's largest page (2048x2048).
// Run: ./build/benchmarks --benchmark_filter=Paint
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "platform/paint/page.h"
#include "platform/paint/page_config.h"

#ifdef TATTOO_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace engine::paint;
using Clock = std::chrono::steady_clock;

constexpr Rgba kRed{214, 40, 40, 255};
constexpr Rgba kTeal{42, 157, 143, 255};

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// A busy sleeve design: a framed page whose left half is packed with flowers
// (a centre and six petals each) and stems, and whose right half is mostly one
// big background region around a few leaves: the region players tap most.
struct BenchPage {
    PageConfig config;
    std::vector<std::uint8_t> outline;
    int seedX = 1536;
    int seedY = 40;
};

const BenchPage& benchPage() {
    static const BenchPage page = [] {
        BenchPage p;
        PageConfig& c = p.config;
        c = {.name = "bench_sleeve", .width = 2048, .height = 2048, .stroke = 6};
        c.shapes.push_back(PolygonShape{{{8, 8}, {2040, 8}, {2040, 2040}, {8, 2040}}});
        c.shapes.push_back(LineShape{{1024, 8}, {1024, 2040}});
        std::mt19937 rng(2024);
        std::uniform_real_distribution<double> fx(90, 940), fy(90, 1960), size(25, 70), turn(0, 60);
        for (int i = 0; i < 140; ++i) {
            const double cx = fx(rng), cy = fy(rng), r = size(rng), a0 = turn(rng);
            c.shapes.push_back(CircleShape{{cx, cy}, r * 0.35});
            for (int k = 0; k < 6; ++k) {
                const double a = (a0 + 60.0 * k) * std::numbers::pi / 180.0;
                c.shapes.push_back(EllipseShape{{cx + std::cos(a) * r, cy + std::sin(a) * r}, r * 0.6, r * 0.3, a0 + 60.0 * k});
            }
            c.shapes.push_back(PolylineShape{{{cx, cy + r * 0.35}, {cx + 15, cy + r * 1.5}, {cx - 10, cy + r * 2.5}}});
        }
        std::uniform_real_distribution<double> lx(1150, 1900), ly(150, 1900);
        for (int i = 0; i < 14; ++i) {
            c.shapes.push_back(EllipseShape{{lx(rng), ly(rng)}, 90, 35, turn(rng) * 3});
        }
        p.outline = rasteriseOutline(c);
        return p;
    }();
    return page;
}

Page freshPage() {
    const BenchPage& p = benchPage();
    return Page::fromOutline(p.config.width, p.config.height, p.outline, p.config.background);
}

// Scribbled detail: a random walk of brush dabs with palette inks.
void scribble(Page& page, std::mt19937& rng, int strokes) {
    std::uniform_real_distribution<double> sx(1040, 2030), sy(20, 2030), step(-40, 40);
    const auto palette = defaultPalette();
    for (int s = 0; s < strokes; ++s) {
        double x = sx(rng), y = sy(rng);
        page.beginStroke(static_cast<float>(x), static_cast<float>(y), palette[rng() % palette.size()].colour,
                         kBrushDiameters[rng() % kBrushDiameters.size()] / 2.0f);
        for (int k = 0; k < 12; ++k) {
            x = std::clamp(x + step(rng), 0.0, 2047.0);
            y = std::clamp(y + step(rng), 0.0, 2047.0);
            page.strokeTo(static_cast<float>(x), static_cast<float>(y));
        }
        page.endStroke();
    }
}

void setRegionCounters(benchmark::State& state, const Page& page) {
    const std::uint32_t region = page.regionAt(benchPage().seedX, benchPage().seedY);
    state.counters["region_px"] = static_cast<double>(page.regionPixelCount(region));
    state.counters["region_share"] = static_cast<double>(page.regionPixelCount(region)) / (2048.0 * 2048.0);
    state.counters["regions"] = static_cast<double>(page.regionCount());
}

void BM_PaintLoadPage(benchmark::State& state) {
    const BenchPage& p = benchPage();
    for (auto _ : state) {
        Page page = Page::fromOutline(2048, 2048, p.outline, p.config.background);
        benchmark::DoNotOptimize(page.regionCount());
    }
}
BENCHMARK(BM_PaintLoadPage)->Unit(benchmark::kMillisecond);

void BM_PaintRasteriseOutline(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rasteriseOutline(benchPage().config).data());
    state.counters["shapes"] = static_cast<double>(benchPage().config.shapes.size());
}
BENCHMARK(BM_PaintRasteriseOutline)->Unit(benchmark::kMillisecond);

// Tap-to-fill of the big region, alternating two inks so every tap repaints it.
void BM_PaintFill(benchmark::State& state) {
    Page page = freshPage();
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.fill(benchPage().seedX, benchPage().seedY, flip ? kRed : kTeal));
        flip = !flip;
    }
    setRegionCounters(state, page);
}
BENCHMARK(BM_PaintFill)->Unit(benchmark::kMillisecond);

// The slow path: a fill over a region that has been brushed since its last
// fill, so every old pixel is read and its colour runs recorded for undo.
void BM_PaintFillOverStrokes(benchmark::State& state) {
    Page page = freshPage();
    std::mt19937 rng(5);
    scribble(page, rng, 24);
    bool flip = false;
    // Measured against the brushed state: after the first tap the undone fill
    // sits on the redo list, and the next tap replaces it.
    const std::size_t brushedBytes = page.historyBytes();
    std::size_t stepBytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        page.fill(benchPage().seedX, benchPage().seedY, flip ? kRed : kTeal);
        state.SetIterationTime(msSince(start) / 1000.0);
        stepBytes = page.historyBytes() - brushedBytes;
        page.undo();  // back to the brushed state for the next tap
        flip = !flip;
    }
    state.counters["fill_step_bytes"] = static_cast<double>(stepBytes);
}
BENCHMARK(BM_PaintFillOverStrokes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PaintUndoFill(benchmark::State& state) {
    Page page = freshPage();
    bool flip = false;
    for (auto _ : state) {
        page.fill(benchPage().seedX, benchPage().seedY, flip ? kRed : kTeal);
        flip = !flip;
        const auto start = Clock::now();
        page.undo();
        state.SetIterationTime(msSince(start) / 1000.0);
        page.redo();
    }
}
BENCHMARK(BM_PaintUndoFill)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PaintRedoFill(benchmark::State& state) {
    Page page = freshPage();
    page.fill(benchPage().seedX, benchPage().seedY, kRed);
    page.undo();
    for (auto _ : state) {
        const auto start = Clock::now();
        page.redo();
        state.SetIterationTime(msSince(start) / 1000.0);
        page.undo();
    }
}
BENCHMARK(BM_PaintRedoFill)->UseManualTime()->Unit(benchmark::kMillisecond);

// Undo of a fill over a brushed region replays its recorded colour runs.
void BM_PaintUndoFillOverStrokes(benchmark::State& state) {
    Page page = freshPage();
    std::mt19937 rng(5);
    scribble(page, rng, 24);
    for (auto _ : state) {
        page.fill(benchPage().seedX, benchPage().seedY, kRed);
        const auto start = Clock::now();
        page.undo();
        state.SetIterationTime(msSince(start) / 1000.0);
    }
}
BENCHMARK(BM_PaintUndoFillOverStrokes)->UseManualTime()->Unit(benchmark::kMillisecond);

// One drag with a tray brush size: 12 segments and the end-of-stroke bookkeeping.
void BM_PaintStroke(benchmark::State& state) {
    Page page = freshPage();
    std::mt19937 rng(9);
    for (auto _ : state) scribble(page, rng, 1);
}
BENCHMARK(BM_PaintStroke)->Unit(benchmark::kMicrosecond);

void BM_PaintUndoRedoStroke(benchmark::State& state) {
    Page page = freshPage();
    std::mt19937 rng(9);
    scribble(page, rng, 1);
    for (auto _ : state) {
        page.undo();
        page.redo();
    }
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintUndoRedoStroke)->Unit(benchmark::kMicrosecond);

// A full default history on the big page: 100 steps, mixing fills of random
// regions, fills of the big region and brush strokes.
void BM_PaintHistoryMemory(benchmark::State& state) {
    std::size_t bytes = 0;
    std::size_t steps = 0;
    std::size_t largestFill = 0;
    for (auto _ : state) {
        Page page = freshPage();
        std::mt19937 rng(17);
        std::uniform_int_distribution<int> coord(0, 2047);
        const auto palette = defaultPalette();
        while (page.undoSteps() < page.historyLimits().maxSteps) {
            const std::size_t before = page.historyBytes();
            switch (rng() % 3) {
                case 0: scribble(page, rng, 1); break;
                case 1: {
                    const Rgba ink = palette[rng() % palette.size()].colour;
                    if (page.fill(benchPage().seedX, benchPage().seedY, ink)) {
                        largestFill = std::max(largestFill, page.historyBytes() - before);
                    }
                    break;
                }
                default: page.fill(coord(rng), coord(rng), palette[rng() % palette.size()].colour); break;
            }
        }
        bytes = page.historyBytes();
        steps = page.undoSteps();
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
    state.counters["history_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["largest_fill_step_bytes"] = static_cast<double>(largestFill);
    std::printf(
        "Paint history: %zu steps of fills and strokes on a 2048x2048 page use %zu bytes (%.3f MiB); "
        "largest big-region fill step %zu bytes (a page copy is 16 MiB)\n",
        steps, bytes, static_cast<double>(bytes) / (1024.0 * 1024.0), largestFill);
}
BENCHMARK(BM_PaintHistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef TATTOO_HAVE_OPENCV
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Ours against cv::floodFill on the same page and seed, interleaved in one
// loop (the order flips every run) so clock and cache drift hit both alike.
// OpenCV fills the composited canvas (as RGB: its floodFill takes 1 or 3
// channels) and, as a second figure, the one-byte outline image.
void BM_PaintFillVsOpenCV(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    Page page = freshPage();
    const std::vector<std::uint8_t> pixels = page.composite();
    cv::Mat canvas;
    cv::cvtColor(cv::Mat(2048, 2048, CV_8UC4, const_cast<std::uint8_t*>(pixels.data())), canvas, cv::COLOR_RGBA2RGB);
    cv::Mat outline = cv::Mat(2048, 2048, CV_8UC1, const_cast<std::uint8_t*>(benchPage().outline.data())).clone();
    const cv::Point seed(benchPage().seedX, benchPage().seedY);
    const std::size_t regionPixels = page.regionPixelCount(page.regionAt(seed.x, seed.y));

    std::vector<double> ours, cvRgb, cvMask;
    int cvArea = 0;
    for (auto _ : state) {
        for (int i = 0; i < runs; ++i) {
            const bool flip = i % 2 != 0;
            auto runOurs = [&] {
                const auto start = Clock::now();
                page.fill(seed.x, seed.y, flip ? kRed : kTeal);
                ours.push_back(msSince(start));
            };
            auto runTheirs = [&] {
                const Rgba ink = flip ? kRed : kTeal;
                auto start = Clock::now();
                cvArea = cv::floodFill(canvas, seed, cv::Scalar(ink.r, ink.g, ink.b), nullptr, cv::Scalar::all(0), cv::Scalar::all(0), 4);
                cvRgb.push_back(msSince(start));
                start = Clock::now();
                cv::floodFill(outline, seed, cv::Scalar(flip ? 0 : 1), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
                cvMask.push_back(msSince(start));
            };
            if (flip) {
                runOurs();
                runTheirs();
            } else {
                runTheirs();
                runOurs();
            }
        }
    }
    const double oursMs = median(ours), rgbMs = median(cvRgb), maskMs = median(cvMask);
    state.counters["ours_median_ms"] = oursMs;
    state.counters["cv_rgb_median_ms"] = rgbMs;
    state.counters["cv_mask_median_ms"] = maskMs;
    state.counters["speedup_vs_cv_rgb"] = rgbMs / oursMs;
    state.counters["speedup_vs_cv_mask"] = maskMs / oursMs;
    state.counters["region_px"] = static_cast<double>(regionPixels);
    std::printf(
        "Paint fill vs cv::floodFill, 2048x2048 page, region of %zu px (cv filled %d), %zu runs each:\n"
        "  ours                          median %.3f ms\n"
        "  cv::floodFill on RGB canvas   median %.3f ms  (ours %.1fx faster)\n"
        "  cv::floodFill on outline mask median %.3f ms  (ours %.1fx faster)\n",
        regionPixels, cvArea, ours.size(), oursMs, rgbMs, rgbMs / oursMs, maskMs, maskMs / oursMs);
}
BENCHMARK(BM_PaintFillVsOpenCV)->Arg(201)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
