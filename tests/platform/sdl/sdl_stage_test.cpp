/*
 * Checks the SDL stage, the platform hooks of the runner and the SDL audio device without needing
 * a real display or sound card. The stage tests draw offscreen and read the result back from PNG
 * files or the renderer's reported size. The platform tests go through a whole run, once inside
 * this process and then through the built executable. The sound tests write or copy audio files
 * into a temporary folder, pick an SDL audio driver through the environment, open a device and
 * follow voices by the numbers that play returns. The driver has to be chosen before the device is
 * opened.
 */
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/runner/runner.h"
#include "platform/scene/assets.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/platform/sdl/sdl_test_support.h"
#include "tests/support/png_decode.h"
#include "tests/support/run_game.h"

using namespace sdl_test;

namespace {

using Stage = OffscreenScene;

// An offscreen target has no window to resize, so a resolution request must leave both the
// reported size and the renderer alone.
TEST_F(Stage, OffscreenScreenKeepsTheChosenSize) {
    engine::ScreenInfo s = e.services().screen->info();
    EXPECT_EQ(s.width, W);
    EXPECT_EQ(s.height, H);
    e.services().screen->setResolution(1920, 1080, true);
    EXPECT_EQ(e.services().screen->info().width, W);
    EXPECT_EQ(stage->renderer().width(), W);
}

TEST_F(Stage, BadSizesAreRefused) {
    // The cases are a zero side, a negative side, and a size that is positive both ways and so
    // must be stopped by something other than a sign check.
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, -1}, std::pair{20000, 10}}) {
        engine::DisplayOptions o;
        o.window = false;
        o.width = w;
        o.height = h;
        std::string why;
        EXPECT_EQ(engine::SdlStage::create(e, o, &why), nullptr);
        // Looking for "size" in the message separates a refused size from a stage that failed for
        // some other reason.
        EXPECT_NE(why.find("size"), std::string::npos) << why;
    }
}

TEST_F(Stage, ScreenshotWritesTheSceneAsItIsNow) {
    load({camera(), canvas("Canvas", {box("Red", 0, 0, 100, 100, {image("#ff0000")})})});
    std::string file = (dir / "shot.png").string(), why;
    // The test asks for no draw of its own first, so screenshot has to render the loaded scene
    // itself.
    ASSERT_TRUE(stage->screenshot(e, file, why)) << why;
    engine::image::PngImage png;
    ASSERT_TRUE(testing_support::readPng(file, png, &why)) << why;
    ASSERT_EQ(png.width, W);
    ASSERT_EQ(png.height, H);
    auto px = [&](int x, int y) {
        // PNG rows run from the top while y counts from the bottom, so y = 0 reads row H - 1. Each
        // pixel takes four bytes.
        const uint8_t* p = &png.rgba[(size_t(H - 1 - y) * W + size_t(x)) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_PRED2(near, px(50, 50), kRed);
    // The red box ends at x = 100, so x = 150 shows what lies behind it.
    EXPECT_PRED2(near, px(150, 50), kBlue);
    // near compares only red, green and blue, so opacity needs its own check.
    EXPECT_EQ(px(150, 50).a, 255);

    EXPECT_FALSE(stage->screenshot(e, (dir / "no-such-folder" / "x.png").string(), why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(stage->screenshot(e, "", why));
}

TEST_F(Stage, F12ScreenshotsAreNumberedInTheFolder) {
    load({camera()});
    // A request is used up by the next draw. Three draws with two requests must therefore leave
    // exactly two files.
    stage->requestScreenshot();
    stage->draw(e);
    stage->requestScreenshot();
    stage->draw(e);
    stage->draw(e);
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "screenshot-1.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "screenshot-2.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "shots" / "screenshot-3.png"));

    for (const char* name : {"screenshot-7.png", "screenshot-x.png", "screenshot-99.txt", "screenshot-.png"})
        std::ofstream(dir / "shots" / name) << "";
    // The next number is one above the highest in use, so 7 leads to 8 even though 3 to 6 are
    // free. Names without a proper number or with another extension do not count, and a folder
    // with no screenshots starts at 1.
    EXPECT_EQ(engine::nextScreenshotPath((dir / "shots").string()), (dir / "shots" / "screenshot-8.png").string());
    EXPECT_EQ(engine::nextScreenshotPath((dir / "empty").string()), (dir / "empty" / "screenshot-1.png").string());
}

TEST_F(Stage, StageIsFoundByItsEngineUntilItGoes) {
    EXPECT_EQ(engine::SdlStage::of(e), stage.get());
    e.addStage(stage.get());
    // The engine was handed a raw pointer, so destroying the stage must also unregister it;
    // otherwise the frame below would call into freed memory.
    stage.reset();
    EXPECT_EQ(engine::SdlStage::of(e), nullptr);
    e.frame(1.0 / 60);  // the stage took itself out of the engine
}

// The runner with the window hooks: --headless --render draws offscreen at
// the size asked for, and --screenshot writes the last frame.
TEST(SdlPlatform, HeadlessRenderRunWritesTheScreenshot) {
    auto dir = makeTempFolder();
    std::filesystem::create_directories(dir / "data" / "scenes");
    std::ofstream(dir / "data" / "scenes" / "build.json") << R"({"scenes": ["Shot"]})";
    std::ofstream(dir / "data" / "scenes" / "Shot.json")
        << json{{"objects", {camera(), canvas("Canvas", {box("Red", 0, 0, 100, 100, {image("#ff0000")})})}}}.dump();
    const std::string shot = (dir / "shot.png").string();
    std::vector<std::string> args = {"tattoo-studio",
                                     "--headless",
                                     "--render",
                                     "--width",
                                     "160",
                                     "--height",
                                     "90",
                                     "--seconds",
                                     "0.1",
                                     "--data",
                                     (dir / "data").string(),
                                     "--save-dir",
                                     (dir / "save").string(),
                                     "--screenshot",
                                     shot};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until runMain
    // returns.
    for (auto& a : args) argv.push_back(a.data());

    engine::GameSetup game;
    game.registerComponents = engine::registerEngineComponents;
    game.platform = std::make_shared<engine::SdlPlatform>();
    int code = engine::runMain(int(argv.size()), argv.data(), game);

    EXPECT_EQ(code, 0);
    engine::image::PngImage png;
    std::string why;
    ASSERT_TRUE(testing_support::readPng(shot, png, &why)) << why;
    EXPECT_EQ(png.width, 160);
    EXPECT_EQ(png.height, 90);
    // The canvas is laid out at 200x100 and scaled to the screen: its red square covers the lower left.
    const uint8_t* p = &png.rgba[(size_t(80) * 160 + 10) * 4];
    // Row 80 from the top of 90 is y = 9 from the bottom. Going from 200x100 to 160x90 scales by
    // 0.8 or 0.9, so the square is at least 80 pixels wide and (10, 9) lies well inside it.
    EXPECT_PRED2(near, (Rgba{p[0], p[1], p[2]}), kRed);
    // With an error code, a failed clean-up does not throw and cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The executable draws through tattoo-sdl.so, loaded when a run draws; a copy
// of the executable without the module beside it says so and runs without
// drawing.
TEST(SdlPlatform, TheGameLoadsItsWindowBackEndWhenItDraws) {
    auto dir = makeTempFolder();
    std::filesystem::create_directories(dir / "data" / "scenes");
    std::ofstream(dir / "data" / "scenes" / "build.json") << R"({"scenes": ["Shot"]})";
    std::ofstream(dir / "data" / "scenes" / "Shot.json")
        << json{{"objects", {camera(), canvas("Canvas", {box("Red", 0, 0, 100, 100, {image("#ff0000")})})}}}.dump();
    const std::string shot = (dir / "shot.png").string();
    const std::vector<std::string> args = {"--headless",   "--render",
                                           "--width",      "160",
                                           "--height",     "90",
                                           "--seconds",    "0.1",
                                           "--data",       (dir / "data").string(),
                                           "--save-dir",   (dir / "save").string(),
                                           "--screenshot", shot};
    auto run = testing_support::runGame(args, dir);
    EXPECT_EQ(run.code, 0) << run.err;
    engine::image::PngImage png;
    std::string why;
    EXPECT_TRUE(testing_support::readPng(shot, png, &why)) << why;

    std::filesystem::create_directories(dir / "alone");
    const auto lonely = dir / "alone" / "tattoo-studio";
    // copy_file keeps the permissions, so the copy can still be executed. Only its neighbouring
    // module is absent.
    std::filesystem::copy_file(TATTOO_BINARY, lonely);
    auto alone = testing_support::runGame(args, dir, {}, lonely.string());
    // The same arguments now end in exit code 2: the module fails to load, and --screenshot is
    // left with nothing that renders.
    EXPECT_EQ(alone.code, 2);
    EXPECT_NE(alone.err.find("cannot load the window back end " + (dir / "alone" / "tattoo-sdl.so").string()), std::string::npos)
        << alone.err;
    EXPECT_NE(alone.err.find("--screenshot needs --render or a window"), std::string::npos) << alone.err;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// ---- sound -----------------------------------------------------------------

void writeWav(const std::filesystem::path& file, double seconds) {
    // Writes 16-bit mono PCM. Half a second gives 11025 samples, which is 22050 bytes of sound
    // data. Numbers go out in the host's byte order, so the file is valid on a little-endian
    // machine.
    const uint32_t rate = 22050, samples = uint32_t(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus two bytes per sample.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    // In order: chunk length, PCM format, one channel, sample rate, bytes per second, bytes per
    // frame and bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(samples * 2);
    // A sawtooth from -10000 to 9600 that repeats every 50 samples, so it sounds at 22050 / 50 =
    // 441 Hz.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t((i % 50) * 400 - 10000)));
}

// The dummy driver stands in for a sound card, so this runs on build machines.
struct Sound : ::testing::Test {
    // Declared before the engine because the engine's configuration is built from this path.
    std::filesystem::path dir = makeTempFolder();
    engine::Engine e{engine::EngineConfig{dir.string(), 1}};
    std::string oldDriver;
    Sound() {
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) oldDriver = d;
    }
    ~Sound() override {
        // An empty string stands for a variable that was not set, so it is removed again rather
        // than set to nothing. Later tests in the same process then see the environment they
        // started with.
        if (oldDriver.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    int logLines(const std::string& part) {
        int n = 0;
        // Counts log entries, not occurrences: an entry that contains the text twice still adds
        // one.
        for (auto& entry : e.log().recent()) n += entry.text.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(Sound, VoicesPlayStopAndNeverStopALaterSound) {
    // SDL reads this variable when audio starts, so it must be set before open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = engine::SdlAudioDevice::open(e.log());
    // open can also return a silent device, and the cast tells the two apart.
    auto* sdl = dynamic_cast<engine::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdl, nullptr) << (e.log().recent().empty() ? "" : e.log().recent().back().text);
    writeWav(dir / "beep.wav", 0.5);
    auto clip = e.assets().get<engine::AudioClip>("beep.wav");

    int a = sdl->play(*clip, true, 0.5f);
    ASSERT_GE(a, 0);
    EXPECT_TRUE(sdl->playing(a));
    sdl->stop(a);
    EXPECT_FALSE(sdl->playing(a));
    int b = sdl->play(*clip, true, 1.0f);  // likely the channel a had
    ASSERT_GE(b, 0);
    // Voice numbers are not bare channel numbers. If a and b were equal, the late stop and volume
    // change on a below would hit the new sound.
    EXPECT_NE(a, b);
    sdl->stop(a);
    sdl->setVolume(a, 0);
    EXPECT_TRUE(sdl->playing(b));
    sdl->setVolume(b, NAN);  // a bad volume is silence, not a fault
    EXPECT_TRUE(sdl->playing(b));
    // Both plays used the same clip, so it was converted and stored once.
    EXPECT_EQ(sdl->cachedSounds(), 1u);

    // More sounds at once than the first channels: more channels are made.
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(sdl->play(*clip, true, 0.1f));
    for (int v : voices) EXPECT_GE(v, 0);

    // A file that cannot be decoded is refused and reported once.
    std::ofstream(dir / "bad.wav") << "RIFF....WAVEnot really";
    engine::AudioClip bad;
    bad.file = "bad.wav";
    bad.fullPath = (dir / "bad.wav").string();
    EXPECT_EQ(sdl->play(bad, false, 1), -1);
    // The second refusal must return -1 again without adding another log line.
    EXPECT_EQ(sdl->play(bad, false, 1), -1);
    EXPECT_EQ(logLines("bad.wav"), 1);
}

TEST_F(Sound, VoicesOfASoundStillConvertingStartWhenItIsReady) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = engine::SdlAudioDevice::open(e.log());
    auto* sdl = dynamic_cast<engine::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdl, nullptr);
    // Twenty seconds is 441000 samples, long enough that the calls below are meant to reach voices
    // that are still waiting.
    writeWav(dir / "music.wav", 20);  // 22 kHz mono: resampled for the device, which takes a while
    auto music = e.assets().get<engine::AudioClip>("music.wav");

    int kept = sdl->play(*music, true, 0.5f);
    int stopped = sdl->play(*music, true, 0.5f);
    int quiet = sdl->play(*music, true, 0.5f);
    ASSERT_GE(kept, 0);
    ASSERT_GE(stopped, 0);
    EXPECT_TRUE(sdl->playing(kept)) << "a voice waiting for its sound counts as playing";
    sdl->stop(stopped);
    // A muted voice differs from a stopped one: it keeps waiting and must still start.
    sdl->setVolume(quiet, 0);
    EXPECT_FALSE(sdl->playing(stopped));
    // Finishing the conversion here keeps the checks below from depending on how fast the machine
    // is.
    sdl->finishDecoding();
    EXPECT_TRUE(sdl->playing(kept));
    EXPECT_TRUE(sdl->playing(quiet));
    EXPECT_FALSE(sdl->playing(stopped)) << "stopped before its sound was ready: never starts";
    EXPECT_EQ(sdl->cachedSounds(), 1u);
    // Once converted, a play starts at once.
    int later = sdl->play(*music, false, 1);
    EXPECT_TRUE(sdl->playing(later));
    EXPECT_EQ(logLines("cannot be played"), 0);

    // More waiting voices than the first channels: the converter makes more as
    // it starts them (and, under the leak checker, leaves no SDL error behind).
    writeWav(dir / "chime.wav", 10);  // long enough to still be converting
    auto chime = e.assets().get<engine::AudioClip>("chime.wav");
    std::vector<int> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(sdl->play(*chime, true, 0.1f));
    sdl->finishDecoding();
    for (int v : crowd) EXPECT_TRUE(sdl->playing(v)) << v;
}

TEST_F(Sound, LongMusicStreamsAndASecondAtOnceIsDecodedBesideIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = engine::SdlAudioDevice::open(e.log());
    auto* sdl = dynamic_cast<engine::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdl, nullptr);
    std::filesystem::copy_file(std::filesystem::path(TATTOO_SOURCE_DIR) / "data/sounds/music_gameplay.ogg", dir / "music.ogg");
    auto music = e.assets().get<engine::AudioClip>("music.ogg");

    int first = sdl->play(*music, true, 0.5f);
    ASSERT_GE(first, 0);
    // SDL_mixer has a single music stream, so only one voice at a time can be streamed; others
    // need a decoded copy on a channel.
    EXPECT_TRUE(sdl->streamed(first));
    EXPECT_TRUE(sdl->playing(first));
    // The stream is taken: the second plays decoded, and the first plays on.
    int second = sdl->play(*music, true, 0.5f);
    ASSERT_GE(second, 0);
    EXPECT_FALSE(sdl->streamed(second));
    EXPECT_TRUE(sdl->playing(second));
    EXPECT_TRUE(sdl->playing(first));
    sdl->setVolume(second, 0);
    EXPECT_TRUE(sdl->streamed(first));
    sdl->stop(second);
    EXPECT_TRUE(sdl->playing(first));

    // Stopped, played again (a scene change): streamed anew; the old voice's
    // late stop leaves the new music alone.
    sdl->stop(first);
    EXPECT_FALSE(sdl->playing(first));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    int again = sdl->play(*music, true, 0.4f);
    EXPECT_TRUE(sdl->streamed(again));
    // Voice first has ended, so neither its stop nor its full volume may reach the stream that now
    // belongs to again.
    sdl->stop(first);
    sdl->setVolume(first, 1);
    EXPECT_TRUE(sdl->playing(again));
    // Passing -1 asks for the volume without changing it. With a maximum of 128, 0.4 * 128 + 0.5 =
    // 51.7, which is cut to 51; the stale call would have left 128.
    EXPECT_EQ(Mix_VolumeMusic(-1), int(0.4f * MIX_MAX_VOLUME + 0.5f));
    sdl->stop(again);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Three plays leave one stored sound: the decoded copy made for second. Streamed plays do not
    // add to the cache.
    EXPECT_EQ(sdl->cachedSounds(), 1u);
    EXPECT_EQ(logLines("cannot be played"), 0);
}

TEST_F(Sound, NoSoundCardMeansTheSilentDeviceAndOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = engine::SdlAudioDevice::open(e.log());
    ASSERT_NE(device, nullptr);
    // A missing sound card must not yield null. Callers get a device whose play returns -1, so
    // they need no special case.
    EXPECT_EQ(dynamic_cast<engine::SdlAudioDevice*>(device.get()), nullptr);
    EXPECT_EQ(device->play(engine::AudioClip{}, false, 1), -1);
    EXPECT_EQ(logLines("playing silently"), 1);
}

}  // namespace
