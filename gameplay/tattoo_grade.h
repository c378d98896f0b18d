#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/paint/paint_canvas.h"

namespace engine::paint {
class Page;
}

// How a finished tattoo is graded, from what the player did: one star for
// finishing, one for colouring the design (most of its regions carry ink), one
// for a customer who never got near the red (the highest pain stayed under
// kRedAngle). The director asks for the grade just before the level's success,
// which shows starCount and keeps the best of it.
class TattooGrade : public engine::Component {
public:
    // A region counts as coloured when ink covers at least half of it; the
    // design's share of coloured regions must reach kColouredShare.
    static constexpr float kColouredShare = 0.75f;
    // The pain meter's red begins here (the level fails at 160).
    static constexpr float kRedAngle = 145.f;
    // Slivers where outlines cross (under this share of the page) are not
    // regions a player would colour.
    static constexpr double kSliverShare = 0.001;

    struct Colouring {
        int coloured = 0;
        int regions = 0;  // the design's: neither slivers nor the paper around it
        float share() const { return regions > 0 ? float(coloured) / float(regions) : 0.f; }
    };
    // The regions of the design, and which of them the player coloured. The
    // region round the design (it touches the page's edge) is bare skin and
    // does not count.
    static Colouring countColouring(const engine::paint::Page& page);
    // The regions that count, by number.
    static std::vector<uint32_t> designRegions(const engine::paint::Page& page);
    static int32_t starsFor(const Colouring& colouring, float highestPain);

    // The colouring page painted on.
    engine::Handle<engine::PaintCanvas> canvas;

    // Writes Constants::starCount for the tattoo just finished.
    void GradeTattoo();
    // Logs how the grade came about; scheduled by GradeTattoo so the line
    // follows the success's own.
    void ReportGrade();

    static void describe(engine::Describe<TattooGrade>& d) {
        d.field("canvas", &TattooGrade::canvas)
            .operation("GradeTattoo", &TattooGrade::GradeTattoo)
            .operation("ReportGrade", &TattooGrade::ReportGrade);
    }

private:
    Colouring colouring_;
    float highestPain_ = 0;
    int32_t stars_ = 0;
};
