/*
 * Builds in code the studio that a customer walks into, and offers helpers to run it and look at
 * it. The constructor creates the objects under an inactive director and fills in the director's
 * lists and pointers. A test calls start once to choose the mode and, if it likes, the customer
 * kind, then seconds to let time pass in exact steps. What happened is read from the log, the
 * customer's picture and the body part shown. Lists that belong together share one index, so their
 * order matters throughout.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "components/sprite_animation.h"
#include "game/game_setup.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/core/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "state/constants.h"

namespace walkin_test {

using GO = engine::GameObject;

// Only the name and size are filled in, so tests recognise a sprite by its file string, which need
// not exist on disk.
inline engine::SpriteRef sprite(const std::string& name, int w = 100, int h = 200) {
    auto s = std::make_shared<engine::Sprite>();
    s->file = name;
    s->width = w;
    s->height = h;
    return s;
}

// The clip moves its object from (0, 0) to (50, 0) over 5 seconds. The name is pasted into the
// JSON unescaped, so it must not contain quotes or backslashes.
inline engine::AnimationClipRef clip(const std::string& name) {
    return engine::AnimationClip::fromJson(
        nlohmann::json::parse(
            R"({"name": ")" + name +
            R"(", "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 5, "value": [50, 0]}]}]})"),
        "clips/" + name + ".json");
}

// The seed whose first draw gives customer kind k, as FreeMode draws it.
inline uint64_t seedForKind(int k) {
    // Tries seeds 1, 2, 3 and so on, each with a new generator. There is no upper limit, so k must
    // be a value that range(0, 4) can return, or the loop does not end.
    for (uint64_t seed = 1;; ++seed) {
        engine::Random r(seed);
        if (r.range(0, 4) == k) return seed;
    }
}

// Saves the shared mode and puts it back, so tests do not leak into each other.
struct ModeGuard {
    std::string saved = Constants::LevelMode;
    ~ModeGuard() { Constants::LevelMode = saved; }
};

// The studio the walk-in needs, built in code: door, customer picture with its
// ten cycles, the two animation players, conversation, register, dim light,
// body parts, the selection panel with `categories` panels and buttons.
struct StudioScene {
    // Declared before the engine so that it is destroyed after it: the old mode comes back only
    // when the scene is gone.
    ModeGuard mode;
    engine::Engine e;
    SelectedLevelCustomers* director = nullptr;
    GO* door = nullptr;
    GO* customer = nullptr;
    GO* conversation = nullptr;
    GO* registerPanel = nullptr;
    GO* dimLight = nullptr;
    GO* bodyPanel = nullptr;
    GO* selection = nullptr;
    GO* attendant = nullptr;
    GO* dialogFace = nullptr;
    GO* scroll = nullptr;
    std::vector<GO*> bodyParts, panels, buttons;
    engine::Animation* bgAnim = nullptr;
    engine::Animation* customerAnim = nullptr;

    static constexpr double kDt = 1.0 / 64;  // exact: every delay lands on a frame

    // Panels, buttons and the pressed and unpressed sprites all have this length and one index:
    // button 2 goes with Panel2, pressed2 and unpressed2.
    static constexpr int kCategories = 4;

    StudioScene() {
        setUpGameEngine(e);
        GO& root = e.createObject("Director");
        root.setActive(false);  // wired first, started on the first frame
        director = &root.addComponent<SelectedLevelCustomers>();

        door = &ui("Door");
        door->addComponent<engine::Image>();
        // The order gives the places used by cycle: 0 is the opening and 1 the closing. Both begin
        // disabled, so the door rests until one is enabled.
        for (const char* cycle : {"open", "close"}) {
            auto& a = door->addComponent<SpriteAnimation>();
            a.loop = false;
            a.frames = {sprite(std::string("door_") + cycle + "_0"), sprite(std::string("door_") + cycle + "_1")};
            a.setEnabled(false);
        }
        GO& main = ui("MainCustomer");
        customerAnim = &main.addComponent<engine::Animation>();
        customerAnim->clips = {clip("CAnim-0"), clip("CAnim-1")};
        customerAnim->setEnabled(false);
        customer = &ui("Customer", &main);
        customer->addComponent<engine::Image>();
        // Ten cycles on one object, the five front walks first, so a cycle's place is k for the
        // front and 5 + k for the side. The side walk of kind 3 is at place 8, with frames
        // kind3_side_0 and kind3_side_1.
        for (const char* walk : {"front", "side"})
            for (int k = 0; k < 5; ++k) {
                auto& a = customer->addComponent<SpriteAnimation>();
                a.frames = {sprite("kind" + std::to_string(k) + "_" + walk + "_0"), sprite("kind" + std::to_string(k) + "_" + walk + "_1")};
                a.setEnabled(false);
            }
        GO& bg = ui("Studio");
        bgAnim = &bg.addComponent<engine::Animation>();
        bgAnim->clips = {clip("Anim-0"), clip("Anim-1")};
        bgAnim->setEnabled(false);

        conversation = &ui("Conversation", nullptr, false);
        registerPanel = &ui("Register", nullptr, false);
        dimLight = &ui("DimLight", nullptr, false);
        bodyPanel = &ui("BodySelectionPanel", nullptr, false);
        selection = &ui("TattooSelectionPanel", nullptr, false);
        attendant = &ui("Attendant", nullptr, false);
        dialogFace = &ui("Face");
        dialogFace->addComponent<engine::Image>();
        // Each part is hidden by itself as well as through its panel, so opening the panel alone
        // shows none of them.
        for (int b = 0; b < 11; ++b) bodyParts.push_back(&ui("Part" + std::to_string(b), bodyPanel, false));
        scroll = &ui("Designs", selection);
        scroll->addComponent<engine::ScrollRect>();
        for (int c = 0; c < kCategories; ++c) {
            panels.push_back(&ui("Panel" + std::to_string(c), scroll));
            GO& b = ui("Category" + std::to_string(c), selection);
            b.addComponent<engine::Image>();
            b.addComponent<engine::Button>();
            buttons.push_back(&b);
            director->PressedTattoCatagoriesSprites.push_back(sprite("pressed" + std::to_string(c)));
            director->UnPressedTattoCatagoriesSprites.push_back(sprite("unpressed" + std::to_string(c)));
        }
        GO& sounds = e.createObject("Sounds");

        auto& d = *director;
        // Entry k of each list belongs to kind k. The front, sitting and static pictures differ in
        // size as well as name, so a mix-up between them can be seen in either.
        for (int k = 0; k < 5; ++k) {
            const std::string n = "kind" + std::to_string(k);
            d.customerType.push_back(sprite(n + "_front", 260, 560));
            d.DialogCustomersImages.push_back(sprite(n + "_dialog"));
            d.SittingCustomerImages.push_back(sprite(n + "_sitting", 320, 480));
            d.currentCustomerStaticSprite.push_back(sprite(n + "_static", 250, 550));
        }
        for (GO* p : bodyParts) d.BodyParts.push_back(p);
        for (GO* p : panels) d.TattoPanels.push_back(p);
        for (GO* b : buttons) d.TattoCatagoriesButtons.push_back(b);
        d.Register = registerPanel;
        d.Conversation = conversation;
        d.Door = door;
        d.BodySelectionPanel = bodyPanel;
        d.TattoPanelScrolRect = scroll;
        d.TattoSelectionPanel = selection;
        d.currentCustomer = customer;
        d.DialogCustomerImage = dialogFace;
        d.DimLight = dimLight;
        d.Attendant = attendant;
        d.MainCustomerObj = &main;
        d.MainBgObj = &bg;
        d.BgAnim = bgAnim;
        d.CustomerAnim = customerAnim;
        d.TapSound = &sounds.addComponent<engine::AudioSource>();
    }

    GO& ui(const std::string& name, GO* parent = nullptr, bool active = true) {
        GO& o = e.createObject(name, parent);
        // Every object made here gets a rectangle, unlike the director and the sounds, which are
        // created directly on the engine.
        o.rect = engine::RectTransform{};
        if (!active) o.setActive(false);
        return o;
    }

    // Starts the director in `levelMode` on a first frame of real step 0.
    void start(const std::string& levelMode, int kind = -1) {
        // Seeded before the director is activated, so that its first draw gives the wanted kind,
        // provided nothing else draws earlier. A negative kind leaves the generator as it is.
        if (kind >= 0) e.random().setSeed(seedForKind(kind));
        // The mode must be in place before the director wakes on the next line; ModeGuard undoes
        // the change later.
        Constants::LevelMode = levelMode;
        director->gameObject().setActive(true);
        e.frame(0);
    }
    void seconds(double s) {
        // Rounds to whole frames: 0.5 s is 32 frames, while anything under half a step, such as
        // 0.005 s, runs none.
        for (long i = 0, n = std::lround(s / kDt); i < n; ++i) e.frame(kDt);
    }

    using Line = std::pair<std::string, double>;  // text, game time
    // Returns only the Info entries, in log order. The cast is there because this method is const
    // and reads the log through a non-const engine.
    std::vector<Line> infoLog(bool realTime = false) const {
        std::vector<Line> out;
        for (auto& entry : const_cast<engine::Engine&>(e).log().recent())
            if (entry.level == engine::LogEntry::Level::Info) out.emplace_back(entry.text, realTime ? entry.realTime : entry.gameTime);
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& entry : const_cast<engine::Engine&>(e).log().recent())
            if (entry.level == engine::LogEntry::Level::Error) out.push_back(entry.text);
        return out;
    }
    SpriteAnimation& cycle(GO& o, size_t place) { return *o.getComponent<SpriteAnimation>(place); }
    engine::SpriteRef picture() const { return customer->getComponent<engine::Image>()->sprite; }
    // Returns the index of the part switched on, or -1 if there is none. It asks for the part's
    // own flag, so a part counts even while its panel is hidden. With two switched on the check
    // fails and the later index is returned.
    int shownBodyPart() const {
        int shown = -1;
        for (size_t b = 0; b < bodyParts.size(); ++b)
            if (bodyParts[b]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "more than one body part shown";
                shown = int(b);
            }
        return shown;
    }
};

// The scene is a separate base, so it can also be built outside a gtest fixture; with TEST_F each
// test gets a new one.
struct Studio : ::testing::Test, StudioScene {};

}  // namespace walkin_test
