/*
 * Turns the painted page and the highest pain into one to three stars. GradeTattoo counts coloured
 * regions on the canvas's current page, reads the pain, publishes the result in
 * Constants::starCount and schedules the log line. The counting works by region number: regions at
 * the page's edge or too small are dropped, and the rest are judged by their inked pixels.
 */
#include "gameplay/tattoo_grade.h"

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/pierced_tatto.h"
#include "platform/core/engine.h"
#include "platform/paint/page.h"
#include "state/constants.h"

std::vector<uint32_t> TattooGrade::designRegions(const engine::paint::Page& page) {
    const int w = page.width(), h = page.height();
    // Region numbers run from 1 to regionCount, so the extra slot leaves room for index 0, which
    // is never reported.
    std::vector<bool> onEdge(page.regionCount() + 1, false);
    for (int x = 0; x < w; ++x) onEdge[page.regionAt(x, 0)] = onEdge[page.regionAt(x, h - 1)] = true;
    for (int y = 0; y < h; ++y) onEdge[page.regionAt(0, y)] = onEdge[page.regionAt(w - 1, y)] = true;
    // On a page of 1000 by 1000 a region needs at least 1000 pixels to count.
    const double sliver = kSliverShare * double(w) * double(h);
    std::vector<uint32_t> regions;
    for (uint32_t r = 1; r <= page.regionCount(); ++r)
        if (!onEdge[r] && double(page.regionPixelCount(r)) >= sliver) regions.push_back(r);
    return regions;
}

TattooGrade::Colouring TattooGrade::countColouring(const engine::paint::Page& page) {
    const int w = page.width(), h = page.height();
    std::vector<size_t> inked(page.regionCount() + 1, 0);
    const auto paint = page.paintLayer();
    const uint32_t paper = page.paperWord();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (paint[size_t(y) * size_t(w) + size_t(x)] != paper) ++inked[page.regionAt(x, y)];
    Colouring c;
    for (uint32_t r : designRegions(page)) {
        ++c.regions;
        // Doubling avoids the rounding of a halved odd count: of 7 pixels, 3 are too few (6) and 4
        // are enough (8).
        if (inked[r] * 2 >= page.regionPixelCount(r)) ++c.coloured;
    }
    return c;
}

// Three of four regions is exactly 0.75 and earns the colour star, while a pain of exactly 145
// loses the other one.
int32_t TattooGrade::starsFor(const Colouring& colouring, float highestPain) {
    int32_t stars = 1;
    if (colouring.share() >= kColouredShare) ++stars;
    if (highestPain < kRedAngle) ++stars;
    return stars;
}

void TattooGrade::GradeTattoo() {
    const engine::paint::Page* page = canvas ? canvas->currentPage() : nullptr;
    // Without a page there are no regions, so the share is 0 and the colour star is not given.
    // Without a PiercedTatto the pain counts as 0, which does earn its star.
    colouring_ = page ? countColouring(*page) : Colouring{};
    highestPain_ = PiercedTatto::Instance ? PiercedTatto::Instance->highestPain() : 0.f;
    stars_ = starsFor(colouring_, highestPain_);
    Constants::starCount = stars_;
    invoke("ReportGrade", 0);
}

void TattooGrade::ReportGrade() {
    engine().log().write("Graded " + std::to_string(stars_) + " stars: coloured " + std::to_string(colouring_.coloured) + " of " +
                         std::to_string(colouring_.regions) + " regions, highest pain " + std::to_string(int(std::lround(highestPain_))));
}
