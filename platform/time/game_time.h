#pragma once

namespace engine {

// Clocks of one run. The engine advances them once per frame; components read
// them through the engine, never from the system clock.
class GameTime {
public:
    static constexpr double kPhysicsStep = 0.02;
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    double realTime() const { return realTime_; }          // seconds since the run started
    double gameTime() const { return gameTime_; }          // seconds of game time
    float deltaTime() const { return float(gameDelta_); }  // this frame's game step
    float unscaledDeltaTime() const { return float(realDelta_); }
    // This frame's step in sixtieths of a second (exactly 1 at 60 frames/s):
    // a change tuned per frame at 60 frames/s, scaled by it, keeps its pace
    // in seconds at any refresh rate.
    double gameSixtieths() const { return gameDelta_ * 60; }
    double realSixtieths() const { return realDelta_ * 60; }
    float timeScale() const { return timeScale_; }
    // Negative scales make no sense for a clock; they are treated as 0.
    void setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
    long frameCount() const { return frameCount_; }
    // Held game time stands still whatever the scale (a full-screen ad covers
    // the game, as a phone stops the game behind it); real time goes on.
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    double physicsTime() const { return physicsTime_; }

    // Advances by one frame of real step dt; returns how many physics steps are owed.
    int beginFrame(double realDt) {
        ++frameCount_;
        realDelta_ = realDt;
        realTime_ += realDt;
        gameDelta_ = held_ ? 0 : realDt * timeScale_;
        gameTime_ += gameDelta_;
        physicsOwed_ += gameDelta_;
        int steps = 0;
        // A small tolerance so that 0.02 s of owed time is not missed to rounding.
        while (physicsOwed_ >= kPhysicsStep - 1e-9 && steps < kMaxPhysicsStepsPerFrame) {
            physicsOwed_ -= kPhysicsStep;
            ++steps;
        }
        if (steps == kMaxPhysicsStepsPerFrame && physicsOwed_ > kPhysicsStep) physicsOwed_ = 0;  // drop what a slow frame cannot catch up
        return steps;
    }
    void advancePhysicsClock() { physicsTime_ += kPhysicsStep; }

private:
    double realTime_ = 0;
    double gameTime_ = 0;
    double realDelta_ = 0;
    double gameDelta_ = 0;
    double physicsOwed_ = 0;
    double physicsTime_ = 0;
    float timeScale_ = 1;
    bool held_ = false;
    long frameCount_ = 0;
};

}  // namespace engine
