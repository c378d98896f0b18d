/*
 * Checks that switching sound off and on reaches music already playing as well as new effects, and
 * that the choice is stored. A recording device stands in for real audio, and a counting
 * preference store shows the value and the flushes.
 */
#include "screens/sound_toggle.h"

#include <gtest/gtest.h>

#include <map>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "tests/gameplay/level_fixture.h"

namespace {

// The volume each voice was last given.
class VolumeDevice : public engine::AudioDevice {
public:
    std::map<int, float> volume;
    // Voices are numbered from 0 in order of play, so the music below is voice 0 and the one-shot
    // voice 1.
    int next = 0;
    int play(const engine::AudioClip&, bool, float v) override {
        volume[next] = v;
        return next++;
    }
    void setVolume(int voice, float v) override { volume[voice] = v; }
};

TEST(SoundToggle, MusicAndEffectsFollowTheStoredChoiceFromTheNextFrame) {
    engine::Engine e;
    setUpGameEngine(e);
    auto device = std::make_unique<VolumeDevice>();
    VolumeDevice& d = *device;
    e.setAudioDevice(std::move(device));
    auto prefs = std::make_unique<level_test::CountingPrefs>();
    level_test::CountingPrefs& stored = *prefs;
    e.setPrefs(std::move(prefs));

    engine::GameObject& o = e.createObject("Sound");
    auto& music = o.addComponent<engine::AudioSource>();
    music.clip = level_test::clipOf(30);
    music.loop = true;
    music.volume = 0.5f;
    auto& toggle = o.addComponent<SoundToggle>();
    e.frame(0.02);
    music.play();
    ASSERT_FLOAT_EQ(d.volume[0], 0.5f);

    toggle.Toggle();
    e.frame(0.02);
    // The fallback of -1 tells a stored 0 from no stored value.
    EXPECT_EQ(stored.getInt("Sound", -1), 0);
    EXPECT_EQ(stored.flushes, 1) << "the choice is made durable at once";
    EXPECT_FLOAT_EQ(d.volume[0], 0) << "the music falls silent";
    music.playOneShot(level_test::clipOf(0.2));
    EXPECT_FLOAT_EQ(d.volume[1], 0) << "an effect plays silent";

    toggle.Toggle();
    e.frame(0.02);
    EXPECT_EQ(stored.getInt("Sound", -1), 1);
    // Still voice 0: music started afresh would have been given voice 2.
    EXPECT_FLOAT_EQ(d.volume[0], 0.5f) << "the music comes back where it is";
}

}  // namespace
