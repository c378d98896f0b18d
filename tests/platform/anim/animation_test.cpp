/*
 * Plays keyframed clips on a small object tree and checks the sampled values against ones worked
 * out by hand. Clips are parsed from JSON text in the tests, given to an Animation or Animator on
 * the root, and advanced by stepping the engine in 1/64 s frames; the tracks then write into the
 * root, its children and their graphics. A second group leaves the engine out and checks the clip
 * format itself: defaults, error messages that name the place, and the clips in the data folder.
 */
#include "platform/anim/animation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/register_engine.h"
#include "platform/ui/graphic.h"
#include "tests/support/log_lines.h"

using engine::AnimationClip;
using engine::Engine;
using nlohmann::json;

namespace {

// The file name isn't opened. It appears in error messages and supplies the clip's name when the
// JSON gives none.
std::shared_ptr<const AnimationClip> clip(const char* text, const char* file = "clips/test.json") {
    return AnimationClip::fromJson(json::parse(text), file);
}

// 1/64 s frames: exact in binary, so clip times land on keys exactly.
constexpr double kDt = 1.0 / 64;

// The tree is Customer, Body, Face, with a picture on Face, so a track path such as "Body/Face"
// counts from the object that carries the player.
struct ClipPlayer : ::testing::Test {
    Engine e;
    engine::GameObject* root = nullptr;
    engine::GameObject* child = nullptr;
    engine::Image* childImage = nullptr;
    ClipPlayer() {
        engine::registerEngineComponents(e.registry());
        root = &e.createObject("Customer");
        child = &root->createChild("Body").createChild("Face");
        childImage = &child->addComponent<engine::Image>();
        // A frame of no length settles the new objects without moving the clock, so clip times in
        // the tests count from 0.
        e.frame(0);
    }
    // Rounds to whole frames: 1.25 s is exactly 80, while 0.1 s becomes 6 frames, or 0.09375 s.
    void seconds(double s) {
        for (long i = 0, n = std::lround(s / kDt); i < n; ++i) e.frame(kDt);
    }
    bool loggedError(const std::string& part) { return testing_support::errorCount(e.log(), part) > 0; }
};

// Gives no length, so the clip ends at its last key, 2 s. An empty path means the object itself; a
// position without z takes 0, and a single number for scale sets x and y alike.
const char* kWalk = R"({
  "name": "Walk", "tracks": [
    {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 2, "value": [100, -50, 4]}]},
    {"path": "Body/Face", "property": "alpha", "ease": "easeIn", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
    {"path": "Body", "property": "scale", "keys": [{"time": 0, "value": 1, "ease": "step"}, {"time": 1, "value": [2, 3]}]},
    {"path": "Body", "property": "rotation", "keys": [{"time": 1, "value": 10}, {"time": 2, "value": 30}]}
  ]})";

TEST_F(ClipPlayer, SamplesTracksOfTheObjectAndItsChildrenOnGameTime) {
    auto& anim = root->addComponent<engine::Animation>();
    anim.clips = {clip(kWalk)};
    ASSERT_TRUE(anim.play("Walk"));
    EXPECT_EQ(childImage->color.a, 0) << "the start is shown at once";
    seconds(0.5);
    // Half a second is a quarter of the way to the key at 2 s: a quarter of (100, -50, 4) is (25,
    // -12.5, 1).
    EXPECT_EQ(root->transform.localPosition, (engine::Vec3{25, -12.5f, 1}));
    EXPECT_FLOAT_EQ(childImage->color.a, 0.25f) << "easeIn: (1/2)^2";
    EXPECT_EQ(root->child(0).transform.localScale, (engine::Vec3{1, 1, 1})) << "a step key holds until the next";
    EXPECT_EQ(root->child(0).transform.localRotation, 10) << "before its first key a track holds that key";
    // With game time stopped, three seconds of frames add nothing, so the clip goes on from 0.5 s
    // afterwards.
    e.time().setTimeScale(0);
    seconds(3);
    EXPECT_EQ(root->transform.localPosition.x, 25) << "a paused game holds the clip";
    e.time().setTimeScale(1);
    // Now at 1.5 s. The scale key at 1 s has taken over from the step, with z left at 1, and
    // rotation is halfway from 10 to 30.
    seconds(1);
    EXPECT_EQ(root->child(0).transform.localScale, (engine::Vec3{2, 3, 1}));
    EXPECT_FLOAT_EQ(root->child(0).transform.localRotation, 20);
    EXPECT_TRUE(anim.isPlaying());
    seconds(1);
    EXPECT_EQ(root->transform.localPosition, (engine::Vec3{100, -50, 4})) << "the end is reached exactly";
    // A clip that doesn't loop stops playing on reaching its end, yet leaves the last values in
    // place.
    EXPECT_FALSE(anim.isPlaying());
    seconds(1);
    EXPECT_EQ(root->transform.localPosition, (engine::Vec3{100, -50, 4})) << "and held";
}

TEST_F(ClipPlayer, LoopingClipWrapsAndPlayRestartsFromTheBeginning) {
    auto& anim = root->addComponent<engine::Animation>();
    anim.clips = {clip(R"({"name": "Bob", "loop": true, "length": 1,
        "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 64]}]}]})")};
    anim.play("Bob");
    seconds(1.25);
    // 1.25 s into a 1 s loop is 0.25 s, and a quarter of 64 is 16.
    EXPECT_FLOAT_EQ(root->transform.localPosition.y, 16);
    EXPECT_TRUE(anim.isPlaying());
    // Calling play on a clip already running starts it over and shows its first key without
    // waiting for a frame.
    anim.play("Bob");
    EXPECT_EQ(root->transform.localPosition.y, 0);
}

TEST_F(ClipPlayer, ColourTrackTintsEveryPictureOnItsObject) {
    auto& text = child->addComponent<engine::Text>();
    auto& anim = root->addComponent<engine::Animation>();
    // The first key is a hex colour whose last pair is alpha, 0x80 or 128 of 255. The second has
    // three numbers and gets an alpha of 1.
    anim.clips = {clip(R"({"name": "Flush", "tracks": [{"path": "Body/Face", "property": "color",
        "keys": [{"time": 0, "value": "#ff000080"}, {"time": 1, "value": [0, 0, 1]}]}]})")};
    anim.play("Flush");
    EXPECT_FLOAT_EQ(childImage->color.r, 1);
    EXPECT_NEAR(text.color.a, 128 / 255.0, 1e-6);
    seconds(1);
    EXPECT_EQ(childImage->color, (engine::Color{0, 0, 1, 1}));
    // One track reached both the Image and the Text, since they sit on the same object.
    EXPECT_EQ(text.color, (engine::Color{0, 0, 1, 1}));
}

TEST_F(ClipPlayer, UnknownClipOrMissingChildIsALoggedSceneError) {
    auto& anim = root->addComponent<engine::Animation>();
    anim.clips = {clip(R"({"name": "Walk", "tracks": [{"path": "Nobody", "property": "alpha", "keys": [{"time": 0, "value": 1}]},
        {"property": "rotation", "keys": [{"time": 0, "value": 5}]}]})")};
    // Clip names are matched by case, and a failed play starts nothing; the log lists the names
    // that would have worked.
    EXPECT_FALSE(anim.play("walk"));
    EXPECT_TRUE(loggedError("Animation has no clip \"walk\" (it has \"Walk\")"));
    EXPECT_FALSE(anim.isPlaying());
    // A track whose object is missing costs an error line but not the clip, so play still
    // succeeds.
    EXPECT_TRUE(anim.play("Walk"));
    EXPECT_TRUE(loggedError("no object \"Nobody\" below it"));
    EXPECT_EQ(root->transform.localRotation, 5) << "the other tracks still play";
    // Steps on with the unresolved track in place, to show that sampling copes with it beyond the
    // first moment.
    seconds(0.1);
}

TEST_F(ClipPlayer, PlayAutomaticallyStartsTheFirstClipWhenEnabled) {
    auto& anim = root->addComponent<engine::Animation>();
    // Switched off while it is set up, so the enable below is the moment that finds both the clip
    // and the flag.
    anim.setEnabled(false);
    anim.clips = {clip(kWalk)};
    anim.playAutomatically = true;
    anim.setEnabled(true);
    EXPECT_TRUE(anim.isPlaying());
}

TEST_F(ClipPlayer, AnimatorPlaysItsDefaultStateFromTheStartOnEveryEnableAndChains) {
    auto& animator = root->addComponent<engine::Animator>();
    animator.setEnabled(false);
    auto rise = clip(
        R"({"name": "Rise", "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 10]}]}]})");
    auto sway = clip(
        R"({"name": "Sway", "loop": true, "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 8}]}]})");
    // Each state is a name, a clip and the state that follows it. An empty follower means staying
    // put, which for a looping clip is to loop on.
    animator.states = {{"Rise", rise, "Sway"}, {"Sway", sway, ""}};
    animator.defaultState = "Rise";
    animator.setEnabled(true);
    EXPECT_EQ(animator.currentState(), "Rise");
    // Rise takes 1 s, leaving 0.5 s for Sway: a quarter of its 2 s, so a quarter of 8 degrees. The
    // height Rise ended on stays, as Sway has no position track.
    seconds(1.5);
    EXPECT_EQ(animator.currentState(), "Sway");
    EXPECT_FLOAT_EQ(root->transform.localRotation, 2) << "half a second into the next state";
    EXPECT_EQ(root->transform.localPosition.y, 10);
    // Two more seconds are one full turn of Sway, which lands on the same angle.
    seconds(2);
    EXPECT_FLOAT_EQ(root->transform.localRotation, 2) << "looping state with no next wraps";

    // Switching off forgets the place: the animator was in Sway but comes back in Rise.
    animator.setEnabled(false);
    animator.setEnabled(true);
    EXPECT_EQ(animator.currentState(), "Rise");
    EXPECT_EQ(root->transform.localPosition.y, 0) << "from the start again";

    animator.play("Nope");
    EXPECT_TRUE(loggedError("Animator has no state \"Nope\""));
}

TEST(AnimationClipFile, DefaultsComeFromTheFileAndTheKeys) {
    // With no name, length or loop in the JSON, the name is the file's without folder and
    // extension, the length is the time of the last key, and the clip doesn't loop.
    auto c =
        clip(R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 3.5, "value": 0}]}]})", "clips/CAnim-0.json");
    EXPECT_EQ(c->name, "CAnim-0");
    EXPECT_EQ(c->length, 3.5f);
    EXPECT_FALSE(c->loop);
}

TEST(AnimationClipFile, ProblemsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each entry is broken in one way, and its message must give the file, the path to the spot
    // and the reason. A misspelt key such as "track" is an error, not ignored, and two keys at the
    // same time are refused as well as falling ones.
    const Case cases[] = {
        {R"([])", "clips/x.json: (top): expected an object"},
        {R"({"track": []})", "clips/x.json: track: unknown key"},
        {R"({"tracks": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]})",
         "clips/x.json: tracks[0].property: unknown property \"size\""},
        {R"({"tracks": [{"property": "alpha", "keys": []}]})", "clips/x.json: tracks[0].keys: expected a non-empty array"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"time": 1, "value": 1}, {"time": 1, "value": 0}]}]})",
         "clips/x.json: tracks[0].keys[1].time: key times must grow"},
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [1]}]}]})",
         "clips/x.json: tracks[0].keys[0].value: expected [x, y] or [x, y, z]"},
        {R"({"tracks": [{"property": "color", "keys": [{"time": 0, "value": "#12345"}]}]})",
         "clips/x.json: tracks[0].keys[0].value: expected a colour"},
        {R"({"tracks": [{"property": "alpha", "ease": "bounce", "keys": [{"time": 0, "value": 1}]}]})",
         "clips/x.json: tracks[0].ease: unknown ease \"bounce\""},
        {R"({"length": -1, "tracks": []})", "clips/x.json: length: expected a length of 0 or more"},
    };
    for (const Case& c : cases) {
        try {
            AnimationClip::fromJson(json::parse(c.text), "clips/x.json");
            // Reached when the text loads without complaint. An exception of another type isn't
            // caught here and fails the test by itself.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::AssetError& e) {
            // Searching backwards from position 0 can match only at the start, so the message may
            // go on with more detail.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << "for " << c.text << "\n got: " << e.what();
        }
    }
}

// Every clip the game ships must load.
TEST(AnimationClipFile, ShippedClipsLoad) {
    const std::filesystem::path dir = std::filesystem::path(TATTOO_SOURCE_DIR) / "data" / "clips";
    // Joined by the compiler, so the macro has to be a string literal. The cache is rooted at the
    // data folder, hence the "clips/" put before each file name below.
    engine::AssetCache cache(TATTOO_SOURCE_DIR "/data");
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "clips/" + entry.path().filename().string();
        // A clip that fails is reported by name and the loop carries on, so one run lists the
        // broken ones together.
        EXPECT_NO_THROW(cache.get<AnimationClip>(file)) << file;
        ++count;
    }
    // Without this an empty folder would pass.
    EXPECT_GT(count, 0);
}

}  // namespace
