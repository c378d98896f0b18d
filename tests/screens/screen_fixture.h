/*
 * Gives each screen test a running engine over a temporary data folder, so a test can drive one
 * screen without the game's real scenes. The constructor writes a stub file per build-order scene,
 * starts the engine on the folder and swaps in recording audio and link services. A test then
 * opens its scene from text, steps frames at 60 a second and checks objects, the active scene's
 * name or the log.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "state/constants.h"
#include "tests/gameplay/level_fixture.h"
#include "tests/support/log_lines.h"

namespace screen_test {

namespace fs = std::filesystem;

// An engine over a data folder of its own whose build order is the game's
// (start-up, menu, level selection, gameplay). Every scene but the one under
// test is a stub, so a load shows as the active scene's name.
struct ScreenFixture : ::testing::Test {
    inline static const std::vector<std::string> kBuild = {"StartUp", "MainMenu", "LevelSelection", "GamePlay"};

    // Declaration order matters: the folder is written before the engine is built on its path, and
    // the reference binds to the engine last.
    fs::path data;
    std::unique_ptr<engine::Engine> engine_;
    engine::Engine& e;
    // Not owned: the engine holds the device, and this pointer only lets a test read what was
    // recorded.
    level_test::CountingAudio* audio = nullptr;
    engine::RecordingLinkOpener* links = nullptr;

    ScreenFixture() : data(makeDataFolder()), engine_(std::make_unique<engine::Engine>(engine::EngineConfig{data.string()})), e(*engine_) {
        setUpGameEngine(e);
        auto a = std::make_unique<level_test::CountingAudio>();
        audio = a.get();
        e.setAudioDevice(std::move(a));
        auto l = std::make_unique<engine::RecordingLinkOpener>();
        links = l.get();
        e.services().links = std::move(l);
        e.scenes().setBuildOrder(kBuild);
        // These are static, so they are set again here for each test rather than carried over from
        // the one before.
        Constants::LevelMode = "ChallengeMode";
        Constants::LevelNumber = 1;
    }
    ~ScreenFixture() override {
        // Shut down while the folder still exists; the engine object itself is destroyed only
        // after this body, as a member.
        e.shutdown();
        fs::remove_all(data);
    }

    static fs::path makeDataFolder() {
        fs::path d = fs::temp_directory_path() /
                     ("screens-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same process id and test name left behind.
        fs::remove_all(d);
        fs::create_directories(d / "scenes");
        for (const std::string& name : kBuild) stub(d, name);
        return d;
    }
    static void stub(const fs::path& d, const std::string& name) {
        std::ofstream(d / "scenes" / (name + ".json")) << R"({"objects": [{"name": ")" << name << R"(Stub"}]})";
    }
    void removeScene(const std::string& name) { fs::remove(data / "scenes" / (name + ".json")); }

    // Opens `name` from the given scene text, as a load of that scene would.
    void open(const std::string& name, const std::string& json) {
        e.scenes().loadFromJson(engine::parseSceneText(json, name), name, "scenes/" + name + ".json");
        // A failed assertion returns from this helper only, so the calling test runs on unless it
        // checks for a fatal failure.
        ASSERT_TRUE(e.scenes().lastReport().problems.empty()) << e.scenes().lastReport().problems.front();
    }
    template <class T>
    T& component(const std::string& path) {
        engine::GameObject* o = e.find(path);
        if (!o) throw std::runtime_error("no object " + path);
        T* c = o->getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool active(const std::string& path) {
        // A missing object counts as inactive.
        engine::GameObject* o = e.find(path);
        return o && o->activeInHierarchy();
    }
    const std::string& scene() { return e.scenes().activeName(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0 / 60);
    }
    // Rounds to the nearest frame: 0.5 s gives 30, while 0.005 s gives int(0.8), so none.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    // One frame with the back key going down.
    void backKey() {
        e.services().backKeyDown = true;
        frames(1);
    }

    int logCount(const std::string& text) { return testing_support::logCount(e.log(), text); }
    bool logged(const std::string& text) { return logCount(text) > 0; }
    bool loggedError(const std::string& part) { return testing_support::errorCount(e.log(), part) > 0; }
};

}  // namespace screen_test
