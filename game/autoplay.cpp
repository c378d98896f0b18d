/*
 * Plays a level on its own by sending pointer input, one step a frame from a before-update hook. A
 * step first deals with whatever overrides the plan (the time limit, a full-screen ad, a vanished
 * level, a result pop-up) and only then runs the current phase, which reads the scene to decide
 * whether to tap, hold a tool or move on. The phases share one finger: grip presses it on a tool,
 * stroke circles it over the work and release lifts it. Ink and Rest alternate until the machine's
 * work is over; the other phases run forward only.
 */
#include "game/autoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "components/tool_controller.h"
#include "gameplay/appointment_book.h"
#include "gameplay/pierced_tatto.h"
#include "gameplay/selected_level_customers.h"
#include "gameplay/tattoo_grade.h"
#include "platform/ads/ad_network.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/input/input_queue.h"
#include "platform/input/input_system.h"
#include "platform/paint/page.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/runner/runner.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "screens/ui_helper.h"
#include "state/constants.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;

constexpr const char* kZoomOutButton = "Canvas/PaintingView/ZoomOut";
constexpr const char* kPaintedPage = "PaintingPage/PageCanvas/Page";

// The inks the bot colours with, a new one every few regions.
constexpr int kColourInks[] = {0, 3, 6, 9, 12};
constexpr int kRegionsPerInk = 3;
constexpr float kStrokeRadius = 40;   // screen pixels around the work
constexpr float kStrokeTurn = 0.35f;  // radians a frame: about 14 pixels of movement
constexpr int kLiftSteps = 8;         // frames to carry the machine off the skin
constexpr float kGripSlack = 100;     // pixels between finger and tool before the grip counts as lost
constexpr int kStrayLimit = 15;       // frames of that before picking the tool up again

// An empty handle counts as inactive, so callers need no null check of their own.
bool active(const engine::Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

// Names are looked up by the phase's number, so their order has to match the enum's; a new phase
// needs its name at the same position.
const char* phaseName(AutoplayBot::Phase p) {
    static const char* names[] = {"wait for the level",
                                  "close the objective",
                                  "book an appointment",
                                  "choose a design",
                                  "peel the sticker",
                                  "ink",
                                  "rest",
                                  "wipe",
                                  "colour",
                                  "zoom out",
                                  "finished"};
    return names[int(p)];
}

// Searches depth first, a parent before its children, and returns nullptr when nothing can be
// pressed. A button that is not interactable is passed over, but its children are still searched.
GameObject* firstButtonIn(GameObject& root) {
    if (auto* b = root.getComponent<engine::Button>(); b && root.activeInHierarchy() && b->interactable) return &root;
    for (auto& c : root.children())
        if (GameObject* found = firstButtonIn(*c)) return found;
    return nullptr;
}

// Projects the middle of the collider's world box through the main camera. It does not ask whether
// the collider is enabled; toolReady and colliderOn answer that.
std::optional<Vec2> colliderOnScreen(Engine& e, GameObject& o) {
    auto* collider = o.getComponent<engine::BoxCollider2D>();
    engine::Camera* cam = engine::Camera::main(e);
    if (!collider || !cam) return std::nullopt;
    engine::Box2 box = collider->worldBox();
    return cam->worldToScreen({(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, 0});
}

// A tool has glided in and knows its home: it can be picked up.
bool toolReady(const engine::Handle<GameObject>& tool) {
    if (!active(tool)) return false;
    auto* glide = tool->getComponent<engine::TweenPosition>();
    auto* spring = tool->getComponent<ToolController>();
    auto* collider = tool->getComponent<engine::BoxCollider2D>();
    // A tool without a tween or a spring passes that part of the test. A delayed ToolController
    // turns BounceBack on when it records its home; a tool moved before then would take the wrong
    // place as home.
    return (!glide || !glide->enabled()) && (!spring || spring->BounceBack) && collider && collider->isActiveAndEnabled();
}

// Looks at the collider's own switch, not at whether its object is active. Ink and Wipe read a
// collider switched off as the end of that tool's work.
bool colliderOn(GameObject& o) {
    auto* c = o.getComponent<engine::BoxCollider2D>();
    return c && c->enabled();
}

// A point well inside each region of the design that the grade counts, as a
// player would tap it: of the middles of the region's runs along a few dozen
// rows of its bounds, the one farthest from the region's edge along its row
// and column. (Every pixel of the page, four times over, cost more than the
// rest of a level.) A region thinner than the rows' spacing is looked at row by row.
std::vector<Vec2> regionTargets(const engine::paint::Page& page) {
    constexpr int kRows = 48;
    const auto labels = page.regionLabels();
    const int width = page.width(), height = page.height();
    std::vector<Vec2> targets;
    for (uint32_t r : TattooGrade::designRegions(page)) {
        const engine::paint::Rect b = page.regionBounds(r);
        auto in = [&](int x, int y) { return labels[size_t(y) * size_t(width) + size_t(x)] == r; };
        int best = -1;
        Vec2 point;
        // Bounds 480 pixels high give a step of 10, so rows 5, 15, 25 and so on are looked at.
        // Only if none of them meets the region does a second pass take every row.
        for (int step = std::max(1, b.h / kRows); best < 0; step = 1) {
            for (int y = b.y + step / 2; y < b.bottom(); y += step)
                for (int x = b.x; x < b.right(); ++x) {
                    if (!in(x, y)) continue;
                    const int x0 = x;
                    while (x < b.right() && in(x, y)) ++x;
                    // x now stands one past the run. For pixels 10 to 20 it is 21, so the middle
                    // is 15 and the reach 5; for 10 to 13 the middle rounds down to 11 and the
                    // shorter side gives a reach of 1.
                    const int mid = (x0 + x - 1) / 2;
                    int reach = std::min(mid - x0, x - 1 - mid);
                    // The walk up and down can only lower the reach, so a run that is already no
                    // better than the best can skip it.
                    if (reach <= best) continue;
                    int up = 0, down = 0;
                    while (up < reach && y - up - 1 >= 0 && in(mid, y - up - 1)) ++up;
                    while (down < reach && y + down + 1 < height && in(mid, y + down + 1)) ++down;
                    reach = std::min({reach, up, down});
                    if (reach > best) {
                        best = reach;
                        // The half moves the point from the pixel's corner to its centre.
                        point = {float(mid) + 0.5f, float(y) + 0.5f};
                    }
                }
            // Without this, a region with no pixel in its bounds would repeat the single-row pass
            // for ever, as best stays below 0.
            if (step == 1) break;
        }
        if (best >= 0) targets.push_back(point);
    }
    return targets;
}

// The screen point over a page pixel: the canvas maps screen to page
// affinely, so three probes give the inverse.
std::optional<Vec2> pageToScreen(const engine::PaintCanvas& canvas, Vec2 target, Vec2 probe) {
    auto p0 = canvas.screenToPage(probe), px = canvas.screenToPage({probe.x + 100, probe.y}),
         py = canvas.screenToPage({probe.x, probe.y + 100});
    if (!p0 || !px || !py) return std::nullopt;
    // a and c are the page movement per screen pixel to the right, b and d per screen pixel along
    // y. At two screen pixels to a page pixel, a and d are 0.5 and the determinant is 0.25, so a
    // target 10 page pixels to the right lands 0.5 * 10 / 0.25 = 20 screen pixels from the probe.
    const float a = (px->x - p0->x) / 100, b = (py->x - p0->x) / 100, c = (px->y - p0->y) / 100, d = (py->y - p0->y) / 100;
    const float det = a * d - b * c;
    // A determinant this near zero means the probes fall on one line or point of the page, and
    // there is no inverse to divide by.
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    const float dx = target.x - p0->x, dy = target.y - p0->y;
    return Vec2{probe.x + (d * dx - b * dy) / det, probe.y + (a * dy - c * dx) / det};
}

}  // namespace

// The hook's copy of the shared pointer keeps the bot alive after this returns, so the reference
// is good for as long as the engine holds the hook.
AutoplayBot& AutoplayBot::attach(Engine& e, bool quitWhenDone) {
    auto bot = std::make_shared<AutoplayBot>(quitWhenDone);
    e.addBeforeUpdateHook([bot](Engine& engine) { bot->step(engine); });
    return *bot;
}

// Restarts the frame count the phases time their taps by. The step raises it before the switch, so
// a phase sees 1 on its first frame and a test such as "% 30 == 1" fires at once, then at 31 and
// 61.
void AutoplayBot::enter(Engine& e, Phase p) {
    phase_ = p;
    waitFrames_ = 0;
    e.log().write(std::string("autoplay: ") + phaseName(p));
}

void AutoplayBot::finish(Engine& e) {
    release(e);
    enter(e, Phase::Finished);
    if (quitWhenDone_) e.requestQuit();
}

// Wraps level numbers, which count from 1, onto card indexes, which count from 0. With 5 cards,
// level 1 gives 0, level 7 gives 1, and level 0 gives -1, which is raised to 4. No cards gives 0.
int AutoplayBot::appointmentForLevel(int levelNumber, int appointments) {
    if (appointments <= 0) return 0;
    long n = long(levelNumber) - 1;
    n %= appointments;
    return int(n < 0 ? n + appointments : n);
}

// True means a tap was sent, not that it had any effect; the phases watch the scene for that and
// tap again.
bool AutoplayBot::tap(Engine& e, GameObject* target) {
    if (!target) return false;
    auto at = engine::screenPointOf(e, *target);
    if (!at) return false;
    e.services().input->tap(*at);
    return true;
}

// The angle carries on from call to call, so a circle takes about 18 frames and resumes where it
// stopped after a rest.
void AutoplayBot::stroke(Engine& e, Vec2 centre) {
    swirl_ += kStrokeTurn;
    pointer_ = {centre.x + kStrokeRadius * std::cos(swirl_), centre.y + kStrokeRadius * std::sin(swirl_)};
    e.services().input->pointerMove(pointer_);
}

// Remembers where the tool was picked up, so that Rest can carry it back there. With no point to
// press, holding_ stays false and the phase tries again next frame.
void AutoplayBot::grip(Engine& e, GameObject& tool) {
    auto at = colliderOnScreen(e, tool);
    if (!at) return;
    toolHome_ = pointer_ = *at;
    e.services().input->pointerDown(pointer_);
    holding_ = true;
    strayFrames_ = 0;
}

void AutoplayBot::release(Engine& e) {
    if (!holding_) return;
    e.services().input->pointerUp(pointer_);
    holding_ = false;
}

// A held tool is pulled home by its spring and trails the finger, so some distance is normal. Only
// 15 frames in a row beyond the slack drop the hold; one frame within it starts the count again.
void AutoplayBot::checkGrip(Engine& e, GameObject& tool) {
    auto at = colliderOnScreen(e, tool);
    if (!at) return;
    Vec2 d = *at - pointer_;
    if (std::sqrt(d.x * d.x + d.y * d.y) <= kGripSlack) {
        strayFrames_ = 0;
        return;
    }
    if (++strayFrames_ < kStrayLimit) return;
    strayFrames_ = 0;
    holding_ = false;
    e.log().write("autoplay: lost the tool, picking it up again");
}

void AutoplayBot::step(Engine& e) {
    if (phase_ == Phase::Finished) return;
    if (startedAt_ < 0) startedAt_ = e.time().realTime();
    // The limit runs on real time and binds only a bot that is to end the run; otherwise it may
    // wait without end.
    if (quitWhenDone_ && e.time().realTime() - startedAt_ > kGiveUpSeconds) {
        gaveUp_ = true;
        e.log().error("autoplay: gave up: the level has not ended after " + std::to_string(int(kGiveUpSeconds)) + " s (" +
                      std::string(phaseName(phase_)) + ")");
        finish(e);
        return;
    }
    // A full-screen ad covers the game: like a player, close it after a moment
    // (a rewarded video is left to run to its end first).
    if (engine::AdNetwork* ads = e.services().find<engine::AdNetwork>(); ads && ads->fullScreenAd()) {
        if (adSeenAt_ < 0) adSeenAt_ = e.time().realTime();
        auto shown = ads->onScreen();
        const auto& up = shown.back();
        const bool videoRunning =
            (up.format == engine::AdFormat::Rewarded || up.format == engine::AdFormat::RewardedInterstitial) && !up.rewardEarned;
        if (!videoRunning && e.time().realTime() - adSeenAt_ >= kAdLookSeconds) {
            e.log().write("autoplay: closes the ad");
            e.services().input->tap(up.close.center());
            // Starts the wait afresh, so an ad still up after this tap is looked at for the full
            // time again before the next one.
            adSeenAt_ = -1;
        }
        // Leaving here keeps waitFrames_ still, so the phase's timing pauses under an ad, while
        // the time limit goes on counting.
        return;
    }
    adSeenAt_ = -1;
    UIHelper* ui = UIHelper::Instance.get();
    SelectedLevelCustomers* director = SelectedLevelCustomers::Instance.get();
    // While waiting for the level, both may still be missing. Past this check the later phases use
    // ui and director without testing them.
    if (phase_ != Phase::WaitForLevel && (!ui || !director)) {
        // The level went away under the bot (a restart, a scene change).
        holding_ = false;
        e.log().write("autoplay: the level went away");
        finish(e);
        return;
    }
    // A result can come up in any phase, so it is looked for before the switch; the finger is
    // lifted first in case a tool is still held.
    if (ui && (active(ui->failPopUp) || active(ui->successPopUp))) {
        failed_ = active(ui->failPopUp);
        succeeded_ = active(ui->successPopUp);
        release(e);
        enter(e, Phase::Finished);
        e.log().write(succeeded_ ? "autoplay: the level succeeded" : "autoplay: the level failed");
        if (quitWhenDone_) e.requestQuit();
        return;
    }
    ++waitFrames_;

    switch (phase_) {
        case Phase::WaitForLevel:
            if (ui && director && ui->started() && director->started()) enter(e, Phase::CloseObjective);
            break;

        case Phase::CloseObjective:
            if (!active(ui->objectivePopup)) {
                // A level whose register is not open has no booking to make and goes straight to
                // the designs.
                enter(e, active(director->Register) ? Phase::BookAppointment : Phase::ChooseDesign);
            } else if (waitFrames_ % 30 == 1) {
                tap(e, firstButtonIn(*ui->objectivePopup));
            }
            break;

        case Phase::BookAppointment: {
            if (!active(director->Register)) {
                enter(e, Phase::ChooseDesign);
                break;
            }
            AppointmentBook* book = director->Register->getComponent<AppointmentBook>();
            if (!book || book->Cards.empty()) {
                e.log().error("autoplay: the register has no appointment cards to pick from");
                finish(e);
                break;
            }
            if (waitFrames_ % 30 != 1) break;
            const int a = appointmentForLevel(Constants::LevelNumber, int(book->Cards.size()));
            // customerNumber may already equal the wanted card before anything was tapped, so
            // picked_ makes sure the card is tapped at least once. Should the number differ later,
            // the card is tapped again on the next beat, and the call button waits.
            if (!picked_ || director->customerNumber != a) {
                // The card first, as a player would; again should a tap go astray.
                if (tap(e, book->Cards[size_t(a)].get())) {
                    picked_ = true;
                    e.log().write("autoplay: booking appointment " + std::to_string(a));
                }
                break;
            }
            auto* call = book->BringIn ? book->BringIn->getComponent<engine::Button>() : nullptr;
            if (call && call->interactable) tap(e, book->BringIn.get());
            break;
        }

        case Phase::ChooseDesign: {
            if (!active(director->TattoSelectionPanel)) break;
            auto* slide = director->TattoSelectionPanel->getComponent<engine::TweenPosition>();
            if (slide && slide->enabled()) break;  // still sliding in
            GameObject* panel = director->TattoPanels.at(size_t(director->currentTattoCatagory)).get();
            // The phase moves on only when a tap was really sent; a panel with no usable button
            // yet is tried again next frame.
            if (panel && tap(e, firstButtonIn(*panel))) enter(e, Phase::PeelSticker);
            break;
        }

        case Phase::PeelSticker: {
            // The machine being ready, not the sticker being gone, ends this phase, so the sticker
            // is tapped at frames 30, 90, 150 and so on for as long as it shows.
            if (toolReady(director->TattoHandWithMachine)) {
                enter(e, Phase::Ink);
                break;
            }
            GameObject& body = *director->BodyParts.at(size_t(director->currentBodyPart));
            // The sticker is found by position, not by name: changing the order of children in a
            // body part breaks this.
            GameObject& sticker = body.child(1).child(0).child(1);
            // Let the stencil settle, then peel; try again should a tap go astray.
            if (sticker.activeInHierarchy() && waitFrames_ % 60 == 30) tap(e, &sticker);
            break;
        }

        case Phase::Ink: {
            PiercedTatto* work = PiercedTatto::Instance.get();
            GameObject& machine = *director->TattoHandWithMachine;
            // Tested before anything else, so the finger is lifted as soon as the machine is
            // switched off, even in mid-stroke.
            if (!work || !colliderOn(machine)) {
                release(e);
                enter(e, Phase::Wipe);
                break;
            }
            auto design = colliderOnScreen(e, work->gameObject());
            if (!design) break;
            if (!holding_) {
                // Inking starts or resumes only with the needle angle down at kResumeAngle, and
                // stops further down at kLiftAngle.
                if (work->needleAngle() > kResumeAngle || !toolReady(director->TattoHandWithMachine)) break;
                grip(e, machine);
                break;
            }
            checkGrip(e, machine);
            // checkGrip may just have dropped the hold; stroking on would move a finger that has
            // no tool.
            if (!holding_) break;
            if (work->needleAngle() >= kLiftAngle) {
                ++lifts_;
                liftFrames_ = 0;
                // The tool is still held on entering Rest, which carries it back and lets go.
                enter(e, Phase::Rest);
                break;
            }
            stroke(e, *design);
            break;
        }

        case Phase::Rest: {
            PiercedTatto* work = PiercedTatto::Instance.get();
            if (holding_) {
                // Carry the machine back towards its rest before letting go.
                ++liftFrames_;
                float t = float(liftFrames_) / kLiftSteps;
                // Each step covers a growing share of what is left: 1/8, then 2/8, up to 8/8.
                // After two steps 21/32 of the way remains, and the eighth lands exactly on the
                // pick-up point.
                pointer_ = pointer_ + (toolHome_ - pointer_) * (t < 1 ? t : 1);
                e.services().input->pointerMove(pointer_);
                if (liftFrames_ >= kLiftSteps) release(e);
                break;
            }
            if (work && work->needleAngle() <= kResumeAngle) enter(e, Phase::Ink);
            break;
        }

        case Phase::Wipe: {
            GameObject* sanitizer = director->TattoHandWithSanitizer.get();
            PiercedTatto* work = PiercedTatto::Instance.get();
            if (!sanitizer || !work || !work->BloodPrticles) break;
            // The hold is part of the test because a sanitizer that has not arrived may have its
            // collider off too; that case waits for toolReady below.
            if (holding_ && !colliderOn(*sanitizer)) {
                release(e);
                enter(e, Phase::Colour);
                break;
            }
            if (!holding_) {
                if (!toolReady(director->TattoHandWithSanitizer)) break;
                grip(e, *sanitizer);
                break;
            }
            checkGrip(e, *sanitizer);
            if (!holding_) break;
            if (auto blood = colliderOnScreen(e, *work->BloodPrticles)) stroke(e, *blood);
            break;
        }

        case Phase::Colour: {
            // Once the page is up, one tap every 20 frames: an ink now and
            // then, and a region of the design each time.
            GameObject* page = e.find(kPaintedPage);
            auto* canvas = page ? page->getComponent<engine::PaintCanvas>() : nullptr;
            if (!page || !page->activeInHierarchy() || !canvas || !canvas->currentPage()) {
                // 1800 frames without a page, 30 seconds at 60 frames/s, end the wait.
                if (waitFrames_ > 60 * 30) enter(e, Phase::ZoomOut);  // no painting in this scene
                break;
            }
            if (colourStep_ == 0) colourTargets_ = regionTargets(*canvas->currentPage());
            // Two steps go to each region: the even one may pick an ink, the odd one taps the
            // region. Steps 0 and 1 serve region 0, steps 6 and 7 region 3.
            const size_t region = size_t(colourStep_ / 2);
            if (region >= colourTargets_.size()) {
                enter(e, Phase::ZoomOut);
                break;
            }
            if (waitFrames_ % 20 != 0) break;
            const bool pickInk = colourStep_ % 2 == 0;
            if (pickInk && region % kRegionsPerInk == 0) {
                // Regions 0 to 2 get ink 0, regions 3 to 5 ink 3, and region 15 starts the list
                // over with ink 0.
                const int ink = kColourInks[(region / kRegionsPerInk) % std::size(kColourInks)];
                tap(e, e.find("Canvas/PaintingView/Palette/Ink" + std::to_string(ink)));
            } else if (!pickInk) {
                auto r = engine::screenRect(*page);
                // The mapping is worked out at each tap, probing from the middle of the page, so
                // it follows the page's present place and scale on screen.
                if (auto at = r ? pageToScreen(*canvas, colourTargets_[region], {r->x + r->width / 2, r->y + r->height / 2}) : std::nullopt)
                    e.services().input->tap(*at);
            }
            // Counts on even when no tap could be placed, so one unreachable region cannot hold up
            // the rest.
            ++colourStep_;
            break;
        }

        case Phase::ZoomOut: {
            GameObject* zoom = e.find(kZoomOutButton);
            // This phase has no exit of its own: it taps once every 60 frames until a result
            // pop-up or the time limit ends the run.
            if (zoom && zoom->activeInHierarchy() && waitFrames_ % 60 == 1) tap(e, zoom);
            break;
        }

        case Phase::Finished: break;
    }
}

void addAutoplayRunHook(engine::RunHooks& hooks) {
    // The callback already set is kept and runs first, so hooks added earlier still work.
    auto before = hooks.onEngineReady;
    hooks.onEngineReady = [before](Engine& e, const engine::RunOptions& o) {
        if (before) before(e, o);
        // Alone, a headless bot ends the run with the level; a script decides for itself.
        if (o.autoplay) AutoplayBot::attach(e, o.headless && o.scriptFile.empty());
    };
}
