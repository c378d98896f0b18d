// Every screen of the game at the window and phone shapes it runs on: each
// control the player can press is drawn wholly inside the screen's safe area,
// clear of the smart banner, and is what a tap at its centre hits.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "components/ui_drag_object.h"
#include "game/game_setup.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/recording_backend.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "state/constants.h"
#include "tests/gameplay/level_fixture.h"
#if TATTOO_HAVE_SDL
#include "platform/sdl/sdl_renderer.h"
#endif

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

struct Shape {
    const char* name;
    int width, height;
    // Insets of the safe area in pixels: left, bottom, right, top.
    float left = 0, bottom = 0, right = 0, top = 0;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

const Shape kShapes[] = {
    {"4:3 window", 1024, 768},
    {"16:10 window", 1280, 800},
    {"16:9 window", 1280, 720},
    {"16:9 full screen", 1920, 1080},
    // A landscape phone: the notch on one long side, rounded corners on the other, the home bar below.
    {"20:9 phone", 2340, 1080, 132, 63, 88, 0},
    {"tall window", 1080, 1920},
};

// One screen brought up: the scene, then what the player has opened on it.
// Every control must lie in the safe area; the interactable ones of what was
// opened (of the whole screen when nothing was) must also be what a tap at
// their middle hits, as the rest may lie under the opened panel.
struct ScreenCase {
    const char* name;
    const char* scene;
    std::vector<const char*> show;       // made active, in order, after the scene has started
    std::vector<const char*> hide = {};  // made inactive first: what the game closes before showing them
    bool ads = false;                    // online, opened after the start-up screen, whose ad manager shows the menus' banner
    std::vector<std::pair<const char*, const char*>> texts = {};  // labels the game fills in as it runs, with their longest words
};

void setAll(Engine& e, const std::vector<const char*>& paths, bool active) {
    for (const char* p : paths) {
        GameObject* o = e.find(p);
        if (!o) throw std::runtime_error(std::string("no object ") + p);
        o->setActive(active);
    }
}

// The key screens and their panels. Every scene of the build order is also
// checked as it opens (see AllScenesAsTheyOpen).
std::vector<ScreenCase> keyScreens() {
    return {
        {"start-up question", "StartUp", {"Canvas/TermsPanel"}},
        {"start-up load failed", "StartUp", {"Canvas/Background/LoadFailed"}, {"Canvas/TermsPanel"}},
        {"main menu", "MainMenu", {"Canvas/Settings/AdChoices", "Canvas/ResetDone"}, {}, true},
        {"main menu exit", "MainMenu", {"Canvas/ExitPanel"}, {}, true},
        {"main menu start over", "MainMenu", {"Canvas/ResetPanel"}, {}, true},
        {"main menu ad question", "MainMenu", {"Canvas/TermsPanel"}, {}, true},
        {"level selection",
         "LevelSelection",
         {"Canvas/Back", "Canvas/Levels", "Canvas/Modes"},
         {},
         true},  // open levels lie over the padlocked ones
        {"level selection locked", "LevelSelection", {"Canvas/LockedDialog"}, {}, true},
        {"studio conversation",
         "GamePlay",
         {"Canvas/PauseButton", "Canvas/Conversation", "Canvas/Conversation/Dialogue/Panel/Next",
          "Canvas/Conversation/Dialogue/Panel/Skip"},
         {"Canvas/ObjectivePanel"}},
        {"studio designs",
         "GamePlay",
         {"GameCanvas/BodySelectionPanel", "GameCanvas/BodySelectionPanel/BodyParts/Arm",
          "GameCanvas/BodySelectionPanel/BodyParts/Arm/StencilHolder/Stencil/Sticker", "Canvas/TattooSelectionPanel",
          "Canvas/TattooSelectionPanel/Designs/Flowers"},
         {"Canvas/ObjectivePanel"}},
        {"studio inking",
         "GamePlay",
         {"Canvas/PauseButton", "GameCanvas/BodySelectionPanel", "GameCanvas/BodySelectionPanel/BodyParts/Arm", "GameCanvas/TattooMachine",
          "Canvas/TattooHud/PainMeter", "Canvas/TattooHud/NeedleBar", "Canvas/TattooHud/MainBar", "Canvas/CustomerPopUp"},
         {"Canvas/ObjectivePanel"}},
        {"studio cleaning",
         "GamePlay",
         {"GameCanvas/Sanitizer", "Canvas/TattooHud/SanitizerBar", "Canvas/TattooHud/WipeDone"},
         {"Canvas/ObjectivePanel"}},
        {"studio painting", "GamePlay", {"Canvas/PauseButton", "Canvas/PaintingView"}, {"Canvas/ObjectivePanel"}},
        {"studio register", "GamePlay", {"Canvas/Register"}, {"Canvas/ObjectivePanel"}},
        {"objective", "GamePlay", {"Canvas/ObjectivePanel"}},
        {"pause", "GamePlay", {"Canvas/PausePanel"}, {"Canvas/ObjectivePanel"}},
        {"success", "GamePlay", {"Canvas/SuccessPanel"}, {"Canvas/ObjectivePanel"}},
        {"failure", "GamePlay", {"Canvas/FailPanel", "Canvas/FailPanel/Card/WatchVideo"}, {"Canvas/ObjectivePanel"}},
        {"rating", "GamePlay", {"Canvas/RatePanel"}, {"Canvas/ObjectivePanel"}},
        {"shop", "WeaponShop", {}},
        {"shop needle page", "WeaponShop", {"Canvas/Properties/Needle"}, {"Canvas/Properties/Ink"}},
        {"shop no video", "WeaponShop", {"Canvas/NoVideo"}},
        {"shop store", "WeaponShop", {"Canvas/StoreDialog"}},
        {"shop not enough cash", "WeaponShop", {"Canvas/NotEnoughCashDialog"}},
        {"gallery pages",
         "Gallery",
         {"Canvas/Previous", "Canvas/Next", "Canvas/Cards/Card0", "Canvas/Cards/Card5"},
         {},
         false,
         {{"Canvas/Cards/Card0/Level", "Walter's ankle"},
          {"Canvas/Cards/Card0/Date", "28 Sep 2026"},
          {"Canvas/Cards/Card5/Level", "Level 100"},
          {"Canvas/PageLabel", "Page 10 of 12"}}},
        {"gallery delete", "Gallery", {"Canvas/DeletePanel"}},
    };
}

bool inside(const Rect& r, const Rect& area) {
    const float eps = 0.5f;  // half a pixel of rounding
    return r.x >= area.x - eps && r.y >= area.y - eps && r.x + r.width <= area.x + area.width + eps &&
           r.y + r.height <= area.y + area.height + eps;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool isUnder(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

std::string pathOf(const GameObject& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name(); }

std::string str(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << "; " << r.width << " x " << r.height << "]";
    return s.str();
}

// The game at one screen shape, drawn into a recording of that size.
struct ShapedGame {
    // TATTOO_LAYOUT_DATA runs the cases over another data folder (an older checkout's, to see what they catch).
    Engine e{engine::EngineConfig{std::getenv("TATTOO_LAYOUT_DATA") ? std::getenv("TATTOO_LAYOUT_DATA") : TATTOO_SOURCE_DIR "/data", 1}};
    engine::RecordingBackend backend;
    engine::SceneDrawer drawer{backend};
    Rect safe;
    std::vector<GameObject*> opened;
    bool tapChecks = true;

    explicit ShapedGame(const Shape& s) : backend(s.width, s.height) {
        setUpGameEngine(e);
        e.setAudioDevice(std::make_unique<level_test::CountingAudio>());
        e.services().screen->setResolution(s.width, s.height, false);
        safe = {s.left, s.bottom, s.width - s.left - s.right, s.height - s.bottom - s.top};
        e.services().screen->setSafeArea(safe);
        e.scenes().loadBuildOrder();
        // No walk-in: the studio stays as it opens, and the case shows its parts.
        Constants::LevelMode = "None";
        Constants::LevelNumber = 1;
    }
    ~ShapedGame() { e.shutdown(); }

    void open(const ScreenCase& c) {
        // As the game runs: the ad manager the start-up screen brings survives into every other.
        // Offline, no full-screen ad comes up over the screen under test.
        e.services().network = std::make_unique<engine::FixedNetworkCheck>(c.ads);
        if (c.ads && std::string(c.scene) != "StartUp") {
            e.prefs().setInt("TermsShown", 1);  // the ad question was answered on an earlier start
            e.scenes().loadNow("StartUp");
            steps(200);  // the ad network starts after 2 s, and its banner loads while the studio does
        }
        auto report = e.scenes().loadNow(c.scene);
        ASSERT_TRUE(report.problems.empty()) << report.problems.front();
        steps(10);
        setAll(e, c.hide, false);
        setAll(e, c.show, true);
        for (const char* p : c.show) opened.push_back(e.find(p));
        for (const auto& [path, words] : c.texts) {
            GameObject* o = e.find(path);
            if (!o || !o->getComponent<engine::Text>()) throw std::runtime_error(std::string("no label ") + path);
            o->getComponent<engine::Text>()->setText(words);
        }
        steps(60);  // slides and pops finish
        drawer.drawFrame(e);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0 / 60);
    }

    // Every live control on screen, and the grab area of every tool in the hand.
    void expectControlsOnScreen(const std::string& where, bool someControl = true) {
        engine::UiDrawList list;
        list.rebuild(e);
        int controls = 0;
        std::function<void(GameObject&)> visit = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components()) {
                if (auto* s = dynamic_cast<engine::Selectable*>(c.get()); s && s->isActiveAndEnabled()) {
                    ++controls;
                    checkControl(o, list, where);
                    break;
                }
                if (auto* box = dynamic_cast<engine::BoxCollider2D*>(c.get());
                    box && box->isActiveAndEnabled() && o.getComponent<UIDragObject>()) {
                    ++controls;
                    checkGrabArea(o, *box, where);
                }
            }
            for (auto& child : o.children()) visit(*child);
        };
        for (auto& root : e.roots()) visit(*root);
        if (someControl) {
            EXPECT_GT(controls, 0) << where << ": no control on screen";
        }
    }

    void checkControl(GameObject& o, const engine::UiDrawList& list, const std::string& where) {
        auto r = engine::screenRect(o);
        ASSERT_TRUE(r.has_value()) << where << ": " << pathOf(o) << " has no place on screen";
        EXPECT_TRUE(inside(*r, safe)) << where << ": " << pathOf(o) << " at " << str(*r) << " is not inside the safe area " << str(safe);
        auto* control = o.getComponent<engine::Selectable>();
        for (const auto& b : e.services().find<engine::AdNetwork>()->onScreen()) {
            if (b.fullScreen || b.size != engine::AdSize::SmartBanner) continue;
            EXPECT_FALSE(overlap(*r, b.area)) << where << ": " << pathOf(o) << " at " << str(*r) << " lies under the banner at "
                                              << str(b.area);
        }
        bool onTop = opened.empty() && control && control->interactable;
        for (GameObject* p : opened) onTop = onTop || (isUnder(&o, *p) && control && control->interactable);
        if (!onTop || !tapChecks) return;
        engine::Graphic* hit = list.raycast(r->center());
        EXPECT_TRUE(hit && isUnder(&hit->gameObject(), o))
            << where << ": a tap at the middle of " << pathOf(o) << " hits " << (hit ? pathOf(hit->gameObject()) : "nothing");
    }

    void checkGrabArea(GameObject& o, const engine::BoxCollider2D& box, const std::string& where) {
        engine::Camera* cam = engine::Camera::main(e);
        ASSERT_NE(cam, nullptr);
        engine::Box2 b = box.worldBox();
        Vec2 lo = cam->worldToScreen({b.min.x, b.min.y, 0}), hi = cam->worldToScreen({b.max.x, b.max.y, 0});
        Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        EXPECT_TRUE(inside(r, safe)) << where << ": the grab area of " << pathOf(o) << " at " << str(r) << " is not inside the safe area "
                                     << str(safe);
    }
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

#if TATTOO_HAVE_SDL
// Pictures drawn with a frame round them, and the part inside the frame as
// fractions of the picture (left, bottom, right, top): a label under one
// keeps its letters off the frame. From tools/art/ui.py.
struct Framed {
    const char* sprite;
    float left, bottom, right, top;
};
const Framed kFramed[] = {
    {"sprites/ui/panel.svg", 26.f / 900, 32.f / 640, 26.f / 900, 26.f / 640},
};

std::optional<Rect> insideFrame(const GameObject& o) {
    const engine::Image* image = o.getComponent<engine::Image>();
    if (!image || !image->isActiveAndEnabled() || !image->sprite) return std::nullopt;
    for (const Framed& f : kFramed)
        if (image->sprite->file == f.sprite)
            if (auto r = engine::screenRect(o))
                return Rect{r->x + f.left * r->width, r->y + f.bottom * r->height, r->width * (1 - f.left - f.right),
                            r->height * (1 - f.bottom - f.top)};
    return std::nullopt;
}

// Every label on screen, measured with the fonts the game draws with: its
// letters fit its own rectangle, and the picture it sits on (a pill, a card)
// when its parent has one.
void expectTextFits(ShapedGame& game, engine::RenderBackend& fonts, const std::string& where) {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* text = o.getComponent<engine::Text>();
        const std::string shown = text && text->isActiveAndEnabled() && text->color.a > 0 ? engine::visibleText(text->text) : std::string();
        auto place = engine::placementOf(o);
        if (!shown.empty() && place && place->rect.height > 0 && place->rect.width > 0) {
            const Rect box = place->screenRect();
            const float sx = box.width / place->rect.width, sy = box.height / place->rect.height;
            engine::TextStyle style;
            style.font = text->font;
            style.pixelSize = int(std::round(float(text->fontSize) * sy));
            style.wrapWidth = text->wrap ? std::max(1, int(std::floor(box.width))) : 0;
            const int column = int(text->alignment) % 3, row = int(text->alignment) / 3;
            style.align = column == 0 ? engine::TextAlignX::Left : column == 1 ? engine::TextAlignX::Center : engine::TextAlignX::Right;
            engine::TextureRef t = fonts.text(style, shown);
            const float w = float(t.width), h = float(t.height);
            const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
            const float y = row == 0 ? box.y + box.height - h : row == 1 ? box.y + (box.height - h) / 2 : box.y;
            // A font's line is taller than its letters: a quarter of the pixel size of
            // slack above and below is empty space, not ink.
            const float slack = 0.25f * float(style.pixelSize);
            const Rect letters{x, y + slack / 2, w, std::max(0.f, h - slack)};
            const Rect room{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
            EXPECT_TRUE(inside(letters, room)) << where << ": \"" << shown << "\" in " << pathOf(o) << " takes " << str(letters)
                                               << ", more than its box " << str(box) << " (" << sx << " px a unit)";
            // A label laid on a picture (a pill, a card) keeps its letters on it.
            GameObject* parent = o.parent();
            if (parent && parent->getComponent<engine::Image>() && parent->getComponent<engine::Image>()->isActiveAndEnabled())
                if (auto under = engine::screenRect(*parent); under && inside(box, *under)) {
                    EXPECT_TRUE(inside(letters, *under)) << where << ": \"" << shown << "\" in " << pathOf(o) << " at " << str(letters)
                                                         << " crosses the edge of " << pathOf(*parent) << " at " << str(*under);
                }
            // Under a framed picture the whole line keeps off the frame, and so
            // does the pill or button the label is on.
            const Rect line{x, y, w, h};
            const bool onPill =
                parent && parent->getComponent<engine::Image>() && engine::screenRect(*parent) && inside(box, *engine::screenRect(*parent));
            for (const GameObject* up = o.parent(); up; up = up->parent())
                if (auto inner = insideFrame(*up)) {
                    EXPECT_TRUE(inside(line, *inner)) << where << ": \"" << shown << "\" in " << pathOf(o) << " at " << str(line)
                                                      << " crosses the frame of " << pathOf(*up) << ", inside it " << str(*inner);
                    if (onPill && up != parent) {
                        EXPECT_TRUE(inside(*engine::screenRect(*parent), *inner))
                            << where << ": " << pathOf(*parent) << " at " << str(*engine::screenRect(*parent)) << " crosses the frame of "
                            << pathOf(*up) << ", inside it " << str(*inner);
                    }
                    break;
                }
        }
        for (auto& child : o.children()) visit(*child);
    };
    for (auto& root : game.e.roots()) visit(*root);
}

TEST_P(ScreenShapes, KeyScreensKeepEveryLabelInItsBox) {
    engine::Log log;
    std::string why;
    auto fonts = engine::createOffscreenRenderer(16, 16, &log, &why);
    ASSERT_NE(fonts, nullptr) << why;
    for (const ScreenCase& c : keyScreens()) {
        ShapedGame game(GetParam());
        std::string where = std::string(GetParam().name) + ", " + c.name;
        SCOPED_TRACE(where);
        game.open(c);
        if (HasFatalFailure()) return;
        expectTextFits(game, *fonts, where);
    }
}
#endif

TEST_P(ScreenShapes, KeyScreensKeepEveryControlOnScreen) {
    for (const ScreenCase& c : keyScreens()) {
        ShapedGame game(GetParam());
        std::string where = std::string(GetParam().name) + ", " + c.name;
        SCOPED_TRACE(where);
        game.open(c);
        if (HasFatalFailure()) return;
        game.expectControlsOnScreen(where);
    }
}

// A phone held sideways, in CSS pixels (the browser's, where a finger is about
// 44 across): every control a finger uses on the key screens takes a tap
// anywhere in a 44-pixel square round its middle, none of it going to a
// neighbour or past it.

TEST(PhoneTouchTargets, EveryControlTakesAFingerOf44CssPixels) {
    const Shape phone{"phone in CSS pixels", 844, 390};
    constexpr float kReach = 22 - 0.5f;  // half of 44, less half a pixel of rounding
    for (const ScreenCase& c : keyScreens()) {
        ShapedGame game(phone);
        const std::string where = std::string(phone.name) + ", " + c.name;
        SCOPED_TRACE(where);
        game.open(c);
        if (HasFatalFailure()) return;
        engine::UiDrawList list;
        list.rebuild(game.e);
        std::function<void(GameObject&)> visit = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            auto* control = o.getComponent<engine::Selectable>();
            bool onTop = control && control->isActiveAndEnabled() && control->interactable && game.opened.empty();
            for (GameObject* p : game.opened)
                onTop = onTop || (control && control->isActiveAndEnabled() && control->interactable && isUnder(&o, *p));
            if (auto r = engine::screenRect(o); onTop && r) {
                const Vec2 mid = r->center();
                for (Vec2 d : {Vec2{-kReach, -kReach}, Vec2{kReach, -kReach}, Vec2{-kReach, kReach}, Vec2{kReach, kReach}, Vec2{0, kReach},
                               Vec2{0, -kReach}, Vec2{kReach, 0}, Vec2{-kReach, 0}}) {
                    engine::Graphic* hit = list.raycast({mid.x + d.x, mid.y + d.y});
                    if (!hit || !isUnder(&hit->gameObject(), o)) {
                        ADD_FAILURE() << where << ": " << pathOf(o) << " at " << str(*r) << " does not take a tap " << d.x << ", " << d.y
                                      << " from its middle ("
                                      << (hit ? "it goes to " + pathOf(hit->gameObject()) : std::string("nothing there")) << ")";
                        break;
                    }
                }
            }
            for (auto& child : o.children()) visit(*child);
        };
        for (auto& root : game.e.roots()) visit(*root);
    }
}

// A screen added to the build order is checked as it opens, with no case of its own.
TEST_P(ScreenShapes, AllScenesAsTheyOpen) {
    ShapedGame probe(GetParam());
    std::vector<std::string> scenes = probe.e.scenes().buildOrder();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        ShapedGame game(GetParam());
        std::string where = std::string(GetParam().name) + ", " + name + " as it opens";
        ScreenCase c{"opening", name.c_str(), {}, {}, true};
        game.tapChecks = false;  // as it opens, a panel may lie over the screen
        game.open(c);
        if (HasFatalFailure()) return;
        game.expectControlsOnScreen(where, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), [](const ::testing::TestParamInfo<Shape>& i) {
    std::string n = i.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
