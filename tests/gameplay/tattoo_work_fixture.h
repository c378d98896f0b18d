/*
 * Builds the inking and wiping scene in code, so that tests run the real components on a handful
 * of objects. The constructor stores the settings, makes the objects, gives the components
 * pointers to one another and runs one frame so that they start. A test then calls stroke to move
 * time on while a drag is going on, and reads the outcome through alphaOf, fillOf and colliderOn.
 */
#pragma once

#include <map>
#include <string>

#include "components/on_drag_fade.h"
#include "components/tool_controller.h"
#include "gameplay/blood_particle_fade.h"
#include "gameplay/pierced_tatto.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/tween.h"
#include "platform/paint/page_button.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/graphic.h"
#include "screens/ui_helper.h"
#include "tests/gameplay/level_fixture.h"

namespace level_test {

// The pieces of the inking and the wiping, built in code: the design with its
// collider, the machine and the sanitizer as tools, the bars, the pain meter,
// the drag-motion flag, the director (sounds only) and the flow controller.
struct TattooWork : LevelFixture {
    using GO = engine::GameObject;

    // Plain pointers to what the constructor makes; none of them is null once it has returned.
    SelectedLevelCustomers* director = nullptr;
    UIHelper* ui = nullptr;
    OnDragFade* fade = nullptr;
    PiercedTatto* tattoo = nullptr;
    BloodParticleFade* blood = nullptr;
    GO* design = nullptr;
    GO* machine = nullptr;
    GO* sanitizer = nullptr;
    GO* needle = nullptr;
    GO* painMeter = nullptr;
    GO* mainBar = nullptr;
    GO* needleBar = nullptr;
    GO* sanitizerBar = nullptr;
    GO* nextButton = nullptr;
    GO* popUp = nullptr;
    engine::Text* needlePercent = nullptr;
    engine::Text* bloodPercent = nullptr;

    // A tween that has played in and stands at its end, as the scene's do.
    static void ready(engine::Tween& t) {
        // Disabled so that the tween does not play by itself in later frames; the sample at 1 then
        // puts the object in its end state.
        t.setEnabled(false);
        t.sample(1);
    }
    GO& bar(const std::string& name, bool active = true) {
        GO& b = make(name, nullptr, active);
        ready(add<engine::TweenScale>(b));
        // The fill has to stay the bar's first child: fillOf and the sanitizer wiring in the
        // constructor both reach it as child(0).
        GO& fill = make("Fill", &b);
        add<engine::Image>(fill).fillAmount = 0;
        return b;
    }
    GO& tool(const std::string& name, engine::Vec3 at, bool active) {
        GO& t = make(name, nullptr, active);
        t.transform.localPosition = at;
        // A tool's box is 1x1 against 2x2 for the design and the blood, so a tool centred on
        // either lies wholly inside it with 0.5 to spare on each side.
        add<engine::BoxCollider2D>(t).size = {1, 1};
        ready(add<engine::TweenPosition>(t));
        ready(add<engine::TweenPosition>(t));
        add<ToolController>(t);
        return t;
    }
    engine::AudioSource& sound(GO& o) {
        // Each call adds a new source, so the director's four sounds are separate components on
        // one object and can be told apart.
        auto& s = add<engine::AudioSource>(o);
        s.clip = clipOf(1.0);
        return s;
    }

    GO* paintingView = nullptr;  // opened by the page button when the painting starts

    // `stored`: settings the store holds before anything starts (the machine in use).
    explicit TattooWork(const std::map<std::string, int32_t>& stored = {}) {
        // Written before any object exists, so a component that reads a setting as it starts finds
        // it there.
        for (const auto& [key, value] : stored) prefs->setInt(key, value);
        GO& d = make("Director");
        director = &add<SelectedLevelCustomers>(d);
        director->TapSound = &sound(d);
        director->MachineSound = &sound(d);
        director->HandSanitizingSound = &sound(d);
        director->TattooCompleteSound = &sound(d);
        popUp = &make("PopUp", nullptr, false);
        director->InGameCustomerPopUp = popUp;
        director->BodyPartsSprites = &make("BodyPartsSprites", nullptr, false);
        director->BodyPartsCameraSprites = {&make("BodyCam0", nullptr, false)};
        auto page = std::make_shared<engine::PageAsset>();
        page->file = "pages/test.json";
        director->tattoPages = {page};
        paintingView = &make("PaintingView", nullptr, false);
        add<engine::PageButton>(make("PageButton")).paintingView = paintingView;

        ui = &add<UIHelper>(make("UI"));
        fade = &add<OnDragFade>(make("DragMotion"));

        mainBar = &bar("MainBar");
        needleBar = &bar("NeedleBar");
        sanitizerBar = &bar("SanitizerBar", false);
        painMeter = &make("PainMeter");
        ready(add<engine::TweenScale>(*painMeter));
        needle = &make("Needle", painMeter);
        nextButton = &make("Next", nullptr, false);
        needlePercent = &add<engine::Text>(make("NeedlePercent"));
        bloodPercent = &add<engine::Text>(make("BloodPercent"));

        design = &make("Design");
        auto& img = add<engine::Image>(*design);
        img.color.a = 0.3f;
        add<engine::Image>(make("Shine", design));
        add<engine::BoxCollider2D>(*design).size = {2, 2};
        tattoo = &add<PiercedTatto>(*design);

        GO& b = make("Blood");
        add<engine::Image>(b);
        add<engine::BoxCollider2D>(b).size = {2, 2};
        // The blood's collider starts off and the design's on, so a tool lying over both meets
        // only the design at first.
        b.getComponent<engine::BoxCollider2D>()->setEnabled(false);
        blood = &add<BloodParticleFade>(b);
        make("Sparkle", &b, false);

        machine = &tool("Machine", {0, 0, 0}, true);
        machine->setTag("Machine");
        sanitizer = &tool("Sanitizer", {0, 0, 0}, false);

        tattoo->ProgressBarMainTattoo = mainBar;
        tattoo->ProgressBarCurrentTattoo = needleBar;
        tattoo->ProgressPercentage = needlePercent;
        tattoo->BloodPrticles = &b;
        tattoo->HandSanitizer = sanitizer;
        tattoo->HandSanitizerProgressBar = sanitizerBar;
        tattoo->Needle = needle;
        tattoo->PainMeter = painMeter;

        blood->ProgressBar = mainBar;
        blood->NextButton = nextButton;
        // The blood gets the fill object itself, while the tattoo above gets the whole bar. The
        // bar carries no Image of its own, so the two are not interchangeable.
        blood->ProgressBarSanitizer = &sanitizerBar->child(0);
        blood->ProgressPercentage = bloodPercent;

        // This has to follow the wiring, because components may use the pointers set above as soon
        // as they start.
        frames(1, 0.02);  // everything starts
        // Set after the first frame, so the shared pointer names this fixture's director whatever
        // starting left in it.
        SelectedLevelCustomers::Instance = director;
    }

    // One frame of one physics step with the finger moving.
    void stroke(int n = 1) {
        engine::PointerEvent ev;
        for (int i = 0; i < n; ++i) {
            // Sent again before each frame, so every step follows a fresh drag: stroke(5) makes
            // five drags and 0.1 s of game time.
            fade->onDrag(ev);
            e.frame(0.02);
        }
    }
    // The object must carry an Image, as the pointer is not checked; the same holds for the fill
    // and the collider below.
    float alphaOf(GO& o) { return o.getComponent<engine::Image>()->color.a; }
    float fillOf(GO& barObject) { return barObject.child(0).getComponent<engine::Image>()->fillAmount; }
    bool colliderOn(GO& o) { return o.getComponent<engine::BoxCollider2D>()->enabled(); }
};

}  // namespace level_test
