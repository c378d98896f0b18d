#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace engine {
class Engine;
class GameObject;
struct RunHooks;
}  // namespace engine

// Plays the open level as a player would, through the input queue only:
// closes the objective, in challenge mode books an appointment in the
// register and calls the customer in, picks the first design, peels the sticker, inks with
// the machine (lifting it off the skin before the pain gets too high and
// waiting for the needle to sink), wipes the blood and zooms out.
class AutoplayBot {
public:
    enum class Phase {
        WaitForLevel,
        CloseObjective,
        BookAppointment,
        ChooseDesign,
        PeelSticker,
        Ink,
        Rest,
        Wipe,
        Colour,
        ZoomOut,
        Finished
    };

    // Lift the machine at this pain angle; ink again once it has sunk below kResumeAngle.
    static constexpr float kLiftAngle = 140.f;
    static constexpr float kResumeAngle = 5.f;
    // A bot that ends its run (headless, alone) gives up after this many seconds
    // of the run's clock, so a level that cannot end does not keep it running.
    static constexpr double kGiveUpSeconds = 600;
    static constexpr double kAdLookSeconds = 1;  // how long the bot looks at an ad before closing it

    explicit AutoplayBot(bool quitWhenDone = false) : quitWhenDone_(quitWhenDone) {}

    // One frame's decisions, before the input dispatch of that frame.
    void step(engine::Engine& e);

    Phase phase() const { return phase_; }
    bool succeeded() const { return succeeded_; }
    bool failed() const { return failed_; }
    int lifts() const { return lifts_; }
    bool gaveUp() const { return gaveUp_; }
    // The appointment the bot books in challenge mode: one per level number, in
    // the order of the register (level 1 books appointment 0).
    static int appointmentForLevel(int levelNumber, int appointments);

    // Runs the bot on an engine from now on (a frame hook); the engine keeps it.
    static AutoplayBot& attach(engine::Engine& e, bool quitWhenDone = false);

private:
    void enter(engine::Engine& e, Phase p);
    // Ends the run when the bot is the one that ends it.
    void finish(engine::Engine& e);
    bool tap(engine::Engine& e, engine::GameObject* target);
    // Drags the held tool's working end along a small circle around the work.
    void stroke(engine::Engine& e, engine::Vec2 centre);
    // Presses on the tool where it rests; the press is held until release().
    void grip(engine::Engine& e, engine::GameObject& tool);
    void release(engine::Engine& e);
    // A press can be lost (a click elsewhere ends it): the tool stops following.
    void checkGrip(engine::Engine& e, engine::GameObject& tool);

    Phase phase_ = Phase::WaitForLevel;
    int colourStep_ = 0;
    std::vector<engine::Vec2> colourTargets_;  // page pixels, one per region of the design
    bool quitWhenDone_;
    bool succeeded_ = false, failed_ = false, gaveUp_ = false;
    bool picked_ = false;
    double startedAt_ = -1;
    double adSeenAt_ = -1;  // real time a full-screen ad came up
    bool holding_ = false;
    engine::Vec2 pointer_;
    float swirl_ = 0;
    int waitFrames_ = 0;
    int lifts_ = 0;
    int liftFrames_ = 0;
    int strayFrames_ = 0;
    engine::Handle<engine::GameObject> tool_;
    engine::Vec2 toolHome_;
};

// Makes `--autoplay` start the bot in the run these hooks belong to (headless
// or in a window); main adds it.
void addAutoplayRunHook(engine::RunHooks& hooks);
