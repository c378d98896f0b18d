// The moments a player expects to hear, in the scenes as the game ships
// them: the start-up screen, a loading screen, the customer's pop-up, the
// failure panel and the revive video. With the sound off each is silent.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager_wrapper.h"
#include "game/game_setup.h"
#include "gameplay/selected_level_customers.h"
#include "platform/ads/ad_network.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/ui/controls.h"
#include "screens/sound_toggle.h"
#include "screens/ui_helper.h"
#include "state/constants.h"

namespace {

// What the sound device is asked to play and to stop, by file.
class ClipRecorder : public engine::AudioDevice {
public:
    // One request to the device. `stopped` turns true when stop() is called with the request's
    // voice number.
    struct Play {
        std::string file;
        bool loop;
        float volume;
        bool stopped = false;
    };
    // Entries are added and not removed, so an index into this list stays valid as a voice number.
    std::vector<Play> plays;
    int play(const engine::AudioClip& clip, bool loop, float volume) override {
        plays.push_back({clip.file, loop, volume});
        // The voice number is the entry's index: the first play returns 0, the second 1.
        return int(plays.size()) - 1;
    }
    void stop(int voice) override {
        // The sign is checked before the cast, because -1 as a size_t would be a huge number.
        // Voices that were not handed out here are ignored.
        if (voice >= 0 && size_t(voice) < plays.size()) plays[size_t(voice)].stopped = true;
    }
    // Returns copies in the order of playing. A later stop() does not change a result already
    // taken, so a test has to ask again to see it.
    std::vector<Play> of(const std::string& file) const {
        std::vector<Play> out;
        for (const Play& p : plays)
            if (p.file == file) out.push_back(p);
        return out;
    }
};

struct Game {
    engine::Engine e{engine::EngineConfig{TATTOO_SOURCE_DIR "/data", 1}};
    // Not owned: the engine holds the recorder, so the pointer is good only as long as the engine
    // keeps that device.
    ClipRecorder* sound = nullptr;

    explicit Game(bool soundOn) {
        setUpGameEngine(e);
        auto device = std::make_unique<ClipRecorder>();
        // Taken before the move, which leaves `device` empty.
        sound = device.get();
        e.setAudioDevice(std::move(device));
        // Starts offline; adsOn() switches this same object to online for the moments that need a
        // video.
        e.services().network = std::make_unique<engine::FixedNetworkCheck>(false);
        e.services().screen->setResolution(1280, 720, false);
        // Written first, because applyStored() on the next line has to find this choice.
        e.prefs().setInt(Constants::SoundPref, soundOn ? 1 : 0);
        SoundToggle::applyStored(e);  // as the game does before its first scene
        e.scenes().loadBuildOrder();
        Constants::LevelMode = "None";  // no walk-in: each case brings its moment about
        Constants::LevelNumber = 1;
        // These flags are static and outlive a Game, so a level failed in one case would otherwise
        // still be failed in the next.
        Constants::isLevelFailed = Constants::isLevelCompleted = Constants::isLevelPaused = false;
    }
    ~Game() { e.shutdown(); }

    void load(const std::string& scene) {
        auto report = e.scenes().loadNow(scene);
        // A scene that loads with problems ends the case by an exception, which gtest reports as a
        // failure.
        if (!report.problems.empty()) throw std::runtime_error(report.problems.front());
        seconds(0.1);
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses
        // none: 0.1 seconds is 6 frames, 0.5 is 30 and 3 is 180.
        for (int i = 0; i < int(s * 60 + 0.5); ++i) e.frame(1.0 / 60);
    }
    // Throws with the path in its message, so callers can use the result without a null check.
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = e.find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    AdsManagerWrapper& ads() {
        // The instance comes with a loaded scene, so load() has to run before ads() and adsOn().
        if (!AdsManagerWrapper::Instance) throw std::runtime_error("no ad manager in the scene");
        return *AdsManagerWrapper::Instance;
    }
    // Online with the ad network answering, as after the start-up screen.
    void adsOn() {
        // The cast holds because the constructor installed a FixedNetworkCheck. The connection is
        // up before the ad manager is initialised.
        static_cast<engine::FixedNetworkCheck&>(*e.services().network).setOnline(true);
        ads().initialize(true);
        seconds(3);  // the network starts and the video loads
    }
};

// `clip` must equal the clip's file name exactly, as the recorder compares whole strings.
// `bringAbout` gets a fresh Game and does everything from loading the scene to the moment itself.
struct Moment {
    const char* name;
    const char* clip;
    std::function<void(Game&)> bringAbout;
};

const Moment kMoments[] = {
    {"the start-up screen comes up", "sounds/startup.wav", [](Game& g) { g.load("StartUp"); }},
    {"a loading screen shows", "sounds/loading.wav",
     [](Game& g) {
         g.load("GamePlay");
         g.ads().showloadingScreen();  // as before a full-screen ad
         g.seconds(0.1);
     }},
    {"the customer's pop-up shows", "sounds/customer.wav",
     [](Game& g) {
         g.load("GamePlay");
         SelectedLevelCustomers::Instance->HandSnitizerOffPaintOn();
         g.seconds(0.1);
     }},
    {"the failure panel opens", "sounds/failure.wav",
     [](Game& g) {
         g.load("GamePlay");
         UIHelper::Instance->levelFailFunction();
         g.seconds(0.1);
     }},
    {"the revive video plays", "sounds/video_tune.wav",
     [](Game& g) {
         g.load("GamePlay");
         // The ads come before the failure, so a video is ready by the time the panel offers it.
         g.adsOn();
         UIHelper::Instance->levelFailFunction();
         // Gives the panel half a second to open before its button is pressed.
         g.seconds(0.5);
         g.at("Canvas/FailPanel/Card/WatchVideo").getComponent<engine::Button>()->click();
         g.seconds(0.5);
     }},
    {"the video revives the level", "sounds/revive.wav",
     [](Game& g) {
         g.load("GamePlay");
         g.adsOn();
         UIHelper::Instance->levelFailFunction();
         g.seconds(0.5);
         g.at("Canvas/FailPanel/Card/WatchVideo").getComponent<engine::Button>()->click();
         g.seconds(0.5);
         // A failed ASSERT leaves this lambda only; the test itself stops at its own check for
         // fatal failures.
         ASSERT_TRUE(g.e.services().find<engine::AdNetwork>()->watchToEnd());
         g.seconds(0.5);
         ASSERT_FALSE(Constants::isLevelFailed) << "revived";
     }},
};

TEST(MomentSounds, EachMomentIsHeardAndSilentWithTheSoundOff) {
    for (const Moment& m : kMoments)
        for (bool soundOn : {true, false}) {
            SCOPED_TRACE(std::string(m.name) + (soundOn ? ", sound on" : ", sound off"));
            Game g(soundOn);
            m.bringAbout(g);
            // Without this return a moment that was not reached would be followed by misleading
            // complaints about its sound.
            if (::testing::Test::HasFatalFailure()) return;
            const auto plays = g.sound->of(m.clip);
            // One play is expected with the sound off as well: the device is still asked to play
            // the clip, and the silence lies in a volume of 0.
            ASSERT_EQ(plays.size(), 1u) << "played once, at its moment";
            if (soundOn)
                EXPECT_GT(plays.front().volume, 0.1f);
            else
                EXPECT_EQ(plays.front().volume, 0.f);
        }
}

// The tune is the video's: it loops while the video is up and stops with it,
// watched to the end or closed early.
TEST(MomentSounds, TheVideoTuneStopsWithTheVideo) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        Game g(true);
        g.load("GamePlay");
        g.adsOn();
        UIHelper::Instance->levelFailFunction();
        g.seconds(0.5);
        g.at("Canvas/FailPanel/Card/WatchVideo").getComponent<engine::Button>()->click();
        g.seconds(1);
        // Asserted before front() is called below, which needs at least one entry.
        ASSERT_EQ(g.sound->of("sounds/video_tune.wav").size(), 1u);
        EXPECT_TRUE(g.sound->of("sounds/video_tune.wav").front().loop);
        EXPECT_FALSE(g.sound->of("sounds/video_tune.wav").front().stopped) << "playing under the video";
        // Both calls return whether they succeeded, so a video that was not up fails here and not
        // in the checks after it.
        ASSERT_TRUE(watched ? g.e.services().find<engine::AdNetwork>()->watchToEnd()
                            : g.e.services().find<engine::AdNetwork>()->closeFullScreen());
        g.seconds(0.5);
        EXPECT_TRUE(g.sound->of("sounds/video_tune.wav").front().stopped);
        // Only a video watched to its end revives the level, so closing early must leave the
        // revive sound unplayed.
        EXPECT_EQ(g.sound->of("sounds/revive.wav").size(), watched ? 1u : 0u);
    }
}

}  // namespace
