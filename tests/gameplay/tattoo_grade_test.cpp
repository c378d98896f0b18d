#include "gameplay/tattoo_grade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/paint/page.h"

namespace {

using engine::paint::Page;
using engine::paint::Rgba;

const Rgba kWhite{255, 255, 255, 255};
const Rgba kRed{200, 30, 40, 255};

// A 100x100 page: the paper round the design, two boxes of the design
// (interiors 21..39 and 51..69 on both axes) and a 2x2 sliver at 80..81.
Page designPage() {
    std::vector<std::uint8_t> mask(100 * 100, 0);
    auto box = [&](int lo, int hi) {
        for (int i = lo; i <= hi; ++i) {
            mask[size_t(lo * 100 + i)] = mask[size_t(hi * 100 + i)] = 1;
            mask[size_t(i * 100 + lo)] = mask[size_t(i * 100 + hi)] = 1;
        }
    };
    box(20, 40);
    box(50, 70);
    box(79, 82);
    return Page::fromOutline(100, 100, std::move(mask), kWhite);
}

TEST(TattooGrade, CountsTheDesignsRegionsAndThoseMostlyInked) {
    Page page = designPage();
    auto none = TattooGrade::countColouring(page);
    EXPECT_EQ(none.regions, 2) << "the paper round the design and the sliver do not count";
    EXPECT_EQ(none.coloured, 0);

    // Paint round the design and in the sliver earns nothing.
    page.fill(5, 5, kRed);
    page.fill(80, 80, kRed);
    EXPECT_EQ(TattooGrade::countColouring(page).coloured, 0);

    page.fill(30, 30, kRed);
    EXPECT_EQ(TattooGrade::countColouring(page).coloured, 1);

    // A brush stroke over a little of the second box is not colouring it; one
    // over most of it is.
    page.beginStroke(53, 53, kRed, 2);
    page.endStroke();
    EXPECT_EQ(TattooGrade::countColouring(page).coloured, 1);
    page.beginStroke(51, 51, kRed, 14);
    page.strokeTo(69, 69);
    page.endStroke();
    auto both = TattooGrade::countColouring(page);
    EXPECT_EQ(both.coloured, 2);
    EXPECT_FLOAT_EQ(both.share(), 1.f);
}

TEST(TattooGrade, StarsForColouringAndPain) {
    struct Case {
        int coloured, regions;
        float pain;
        int stars;
    } cases[] = {
        {6, 6, 100, 3},                   // coloured in and lifted in time
        {3, 4, 144.9f, 3},                // three quarters is enough; just under the red
        {2, 4, 100, 2},                   // half the design left bare
        {0, 6, 0, 2},                     // nothing coloured
        {6, 6, 145, 2},                   // inked up to the red
        {0, 6, 159.9f, 1}, {0, 0, 0, 2},  // no page to colour: the colour star is not given
    };
    for (const Case& c : cases) {
        TattooGrade::Colouring colouring{c.coloured, c.regions};
        EXPECT_EQ(TattooGrade::starsFor(colouring, c.pain), c.stars) << c.coloured << "/" << c.regions << " at " << c.pain;
    }
}

}  // namespace
