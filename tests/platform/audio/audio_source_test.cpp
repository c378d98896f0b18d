/*
 * Checks when an audio source counts as playing and what it tells the device beneath it. Tests
 * about time alone run on the engine's silent device; the rest install a recording device that
 * logs each call with its voice number and volume. The fixture writes two short WAV files into a
 * temporary folder, loads them through the asset cache and steps frames of 0.1 s. The recording
 * device doesn't end sounds itself, so the sources must work out from the clip's length which
 * voices are over.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace engine;

namespace {

// Remembers what it was asked; voices are numbered from 0 like a real mixer's channels.
class RecordingDevice : public AudioDevice {
public:
    // For a stop the volume is a filler 0; the voice number ties the call to the play that handed
    // it out.
    struct Call {
        std::string what;
        int voice;
        float volume;
    };
    std::vector<Call> calls;
    // Numbers are not reused, so in the log a voice stands for one particular play.
    int next = 0;
    int play(const AudioClip&, bool loop, float volume) override {
        calls.push_back({loop ? "loop" : "play", next, volume});
        return next++;
    }
    void stop(int voice) override { calls.push_back({"stop", voice, 0}); }
    void setVolume(int voice, float volume) override { calls.push_back({"volume", voice, volume}); }
};

// A 16-bit mono WAV of the given length, written for the test.
std::string writeWav(const std::filesystem::path& dir, const std::string& name, double seconds) {
    // 8000 samples of two bytes make 16000 bytes a second: 0.5 s gives 8000 bytes of data.
    const uint32_t rate = 8000, byteRate = rate * 2, dataSize = uint32_t(seconds * byteRate);
    std::string d = "RIFF";
    // WAV numbers are little-endian; shifting the bytes out one by one gives that order on any
    // machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) d.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        d.push_back(char(v & 0xff));
        d.push_back(char(v >> 8));
    };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataSize);
    d += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(byteRate);
    u16(2);
    u16(16);
    d += "data";
    u32(dataSize);
    d.append(dataSize, '\0');
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // asset cache reads it.
    std::ofstream(dir / name, std::ios::binary) << d;
    return name;
}

class AudioTest : public ::testing::Test {
protected:
    // Must come before the engine, which takes this path as its configuration when it is built.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("audio_source_test_" + std::to_string(::getpid()));
    Engine e{EngineConfig{dir.string()}};
    // Borrowed: the engine owns the device. Stays null until useRecordingDevice is called.
    RecordingDevice* device = nullptr;
    AudioClipRef halfSecond, tick;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        halfSecond = e.assets().get<AudioClip>(writeWav(dir, "half.wav", 0.5));
        tick = e.assets().get<AudioClip>(writeWav(dir, "tick.wav", 0.1));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void useRecordingDevice() {
        auto d = std::make_unique<RecordingDevice>();
        device = d.get();
        e.setAudioDevice(std::move(d));
    }
    AudioSource& source(AudioClipRef clip) {
        AudioSource& s = e.createObject("speaker").addComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    // Adding a half before cutting to int rounds to the nearest frame, so an inexact product can't
    // lose one.
    void seconds(double s) {
        for (int i = 0; i < int(s * 10 + 0.5); ++i) e.frame(0.1);
    }
};

}  // namespace

TEST_F(AudioTest, IsPlayingFollowsTheClipLengthOnTheSilentDevice) {
    EXPECT_NEAR(halfSecond->length, 0.5, 1e-9);
    AudioSource& s = source(halfSecond);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    seconds(0.4);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.1);
    EXPECT_FALSE(s.isPlaying());

    s.play();  // again from the start
    // 0.3 s twice is longer than the clip, yet it still plays, because the second play put it back
    // to the start.
    seconds(0.3);
    s.play();
    seconds(0.3);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.play();
    // Four times the clip's length: a looping source doesn't run out.
    seconds(2);
    EXPECT_TRUE(s.isPlaying());

    // The clock is real time: a paused game still hears its sounds end.
    s.loop = false;
    s.play();
    e.time().setTimeScale(0);
    seconds(0.6);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, NoClipOrADisabledSourcePlaysNothing) {
    useRecordingDevice();
    AudioSource& s = source(nullptr);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.clip = halfSecond;
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    // Neither attempt may reach the device; a source with nothing to play is no reason for a call.
    EXPECT_TRUE(device->calls.empty());
}

TEST_F(AudioTest, OneShotsPlayOnTopWithoutTouchingIsPlaying) {
    useRecordingDevice();
    AudioSource& s = source(halfSecond);
    s.playOneShot(tick);
    EXPECT_FALSE(s.isPlaying());
    e.frame(0.15);  // the first tick is over
    s.play();
    s.playOneShot(tick);
    EXPECT_TRUE(s.isPlaying());
    // Three plays and no stop: the finished tick got voice 0, the clip voice 1 and the second tick
    // voice 2.
    ASSERT_EQ(device->calls.size(), 3u);
    EXPECT_EQ(s.clip, halfSecond);
    // Disabling stops what still sounds: the main voice and the second tick.
    s.setEnabled(false);
    std::vector<int> stopped;
    for (auto& c : device->calls)
        if (c.what == "stop") stopped.push_back(c.voice);
    // Voice 0 is missing because it ended by itself; stopping it could cut off another sound that
    // has its number by now.
    EXPECT_EQ(stopped, (std::vector<int>{1, 2}));
}

TEST_F(AudioTest, PlayStopsTheOldVoiceButNeverOneThatHasEnded) {
    useRecordingDevice();
    AudioSource& s = source(halfSecond);
    s.play();
    s.play();
    seconds(1);  // voice 1 ran out; the device may have handed its number on
    s.play();
    s.stop();
    std::vector<std::string> seen;
    for (auto& c : device->calls) seen.push_back(c.what + std::to_string(c.voice));
    // Voice 1 has a play but no stop: it ran its 0.5 s before the next play. Voices 0 and 2 were
    // cut short while sounding.
    EXPECT_EQ(seen, (std::vector<std::string>{"play0", "stop0", "play1", "play2", "stop2"}));
}

TEST_F(AudioTest, VolumeFollowsMasterAndMute) {
    useRecordingDevice();
    AudioSource& s = source(halfSecond);
    s.volume = 0.5f;
    e.audio().setMasterVolume(0.5f);
    s.play();
    // The source's 0.5 times the master's 0.5.
    EXPECT_FLOAT_EQ(device->calls.back().volume, 0.25f);
    e.audio().setMuted(true);
    // Muting in itself isn't checked against the device; the next frame passes the new volume on
    // to the sounding voice.
    e.frame(0.1);
    EXPECT_EQ(device->calls.back().what, "volume");
    EXPECT_FLOAT_EQ(device->calls.back().volume, 0);
    size_t n = device->calls.size();
    e.frame(0.1);
    EXPECT_EQ(device->calls.size(), n);  // told once, not every frame
    e.audio().setMuted(false);
    s.mute = true;
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 0);
}

TEST_F(AudioTest, PlayOnAwakeStartsOnTheFirstEnableOnly) {
    GameObject& o = e.createObject("music");
    // Inactive first, so the clip and the flag are in place when the source is enabled for the
    // first time.
    o.setActive(false);
    AudioSource& s = o.addComponent<AudioSource>();
    s.clip = halfSecond;
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayOnEnableStartsEachTimeTheSourceShows) {
    useRecordingDevice();
    GameObject& panel = e.createObject("panel");
    panel.setActive(false);
    // The source is on a child, so it starts and stops with its parent, not through a call of its
    // own.
    AudioSource& s = panel.createChild("sound").addComponent<AudioSource>();
    s.clip = tick;
    s.playOnEnable = true;
    for (int shown = 1; shown <= 2; ++shown) {
        panel.setActive(true);
        EXPECT_TRUE(s.isPlaying()) << "shown " << shown;
        panel.setActive(false);
        EXPECT_FALSE(s.isPlaying()) << "stopped with the panel";
    }
    size_t plays = 0;
    // Adds true as 1; a looping start would be logged as "loop" and not counted.
    for (const auto& c : device->calls) plays += c.what == "play";
    EXPECT_EQ(plays, 2u);
}
