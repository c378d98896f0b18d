#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game_setup.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "state/constants.h"
#include "tests/support/log_lines.h"

namespace level_test {

// Counts what the game asks the sound device to play.
class CountingAudio : public engine::AudioDevice {
public:
    int plays = 0;
    int play(const engine::AudioClip&, bool, float) override { return plays++; }
};

// Counts flushes of the store.
class CountingPrefs : public engine::Prefs {
public:
    int flushes = 0;
    bool flush() override {
        ++flushes;
        return Prefs::flush();
    }
};

inline engine::AudioClipRef clipOf(double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->file = "test.wav";
    c->length = seconds;
    return c;
}

// Every game component registered on a fresh engine, the shared state at its
// initial values, and helpers to build objects and read the log.
struct LevelFixture : ::testing::Test {
    engine::Engine e;
    CountingAudio* audio = nullptr;
    CountingPrefs* prefs = nullptr;

    LevelFixture() {
        setUpGameEngine(e);
        auto a = std::make_unique<CountingAudio>();
        audio = a.get();
        e.setAudioDevice(std::move(a));
        auto p = std::make_unique<CountingPrefs>();
        prefs = p.get();
        e.setPrefs(std::move(p));
        Constants::LevelMode = "None";  // no walk-in: the tests drive the work themselves
        Constants::LevelNumber = 1;
        Constants::starCount = 3;
        Constants::LevelCompleteCounter = 0;
        Constants::isLevelFailed = false;
        Constants::isLevelCompleted = false;
        Constants::isLevelPaused = false;
    }
    ~LevelFixture() override { e.shutdown(); }

    engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject& o = e.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    template <class T>
    T& add(engine::GameObject& o) {
        return o.addComponent<T>();
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }

    int logCount(const std::string& text) { return testing_support::logCount(e.log(), text); }
    bool logged(const std::string& text) { return logCount(text) > 0; }
    bool loggedError() { return testing_support::errorCount(e.log()) > 0; }
};

}  // namespace level_test
