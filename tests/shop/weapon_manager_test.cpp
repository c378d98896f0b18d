/*
 * Drives the weapon shop through browsing, upgrades, purchases, dialogs and leaving.
 * Constants::WeaponNumber picks the item on show, and preferences keep its values under the
 * property's name plus the item's number, such as "Ammo1", and its ownership under "WeaponOwned1".
 * WeaponProperties brings stored values or defaults to the sliders; an upgrade then steps from the
 * slider and stores the result. Browsing alone does not refresh the sliders, so WeaponProperties
 * has to run before upgrades that should start from the new item's values.
 */
#include "shop/weapon_manager.h"

#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "state/constants.h"
#include "tests/gameplay/level_fixture.h"

namespace {

using engine::GameObject;
using engine::Slider;

// A shop with three items, seven sliders (minimum 0) and their buttons, the
// texts, the three display buttons, both dialogs and both sounds.
struct Shop : level_test::LevelFixture {
    WeaponManager* shop = nullptr;
    GameObject* weapons[3] = {};
    engine::Text* price = nullptr;
    engine::Text* cash = nullptr;
    GameObject *buy = nullptr, *lock = nullptr, *next = nullptr, *store = nullptr, *notEnough = nullptr, *fade = nullptr;

    // Ties a property's slider to its upgrade button under one name, so that tests can address
    // both by the name used in the preference keys.
    struct Row {
        const char* name;
        Slider* slider;
        GameObject* button;
    };
    std::vector<Row> rows;  // in the order ammunition, max ammo, damage, range, force, per clip, to reload

    // Throws for an unknown name, so a misspelt property fails its test with that name in the
    // message instead of going through a null pointer.
    Slider& slider(const std::string& name) {
        for (Row& r : rows)
            if (name == r.name) return *r.slider;
        throw std::out_of_range(name);
    }
    GameObject& button(const std::string& name) {
        for (Row& r : rows)
            if (name == r.name) return *r.button;
        throw std::out_of_range(name);
    }

    // A negative startCash leaves the "Cash" key absent, which differs from a stored 0. The
    // dialogs and sounds can be left out to test the missing-reference paths. The frame at the end
    // runs the shop's start with all fields already set.
    void build(int32_t startCash = -1, bool withDialogs = true, bool withSounds = true) {
        if (startCash >= 0) e.prefs().setInt("Cash", startCash);
        Constants::WeaponNumber = 2;  // left over from an earlier visit
        GameObject& o = make("Shop");
        shop = &add<WeaponManager>(o);
        if (withSounds) {
            shop->audioSource = &add<engine::AudioSource>(o);
            shop->BtnClick = level_test::clipOf(0.1);
            shop->PopUp = level_test::clipOf(0.2);
        }
        for (int k = 0; k < 3; ++k) shop->Weapons.push_back(weapons[k] = &make("Weapon" + std::to_string(k), nullptr, k == 0));
        // Pairs a property's name with pointers to the two WeaponManager members it fills, so that
        // one loop can create and wire all seven.
        struct Field {
            const char* name;
            WeaponManager::SliderRef WeaponManager::*slider;
            WeaponManager::GO WeaponManager::*button;
        };
        const Field fields[] = {{"Ammo", &WeaponManager::Ammo, &WeaponManager::AmmoBtn},
                                {"MaxAmmo", &WeaponManager::MaxAmmo, &WeaponManager::MaxAmmoBtn},
                                {"Damage", &WeaponManager::Damage, &WeaponManager::DamageBtn},
                                {"Range", &WeaponManager::Range, &WeaponManager::RangeBtn},
                                {"Force", &WeaponManager::Force, &WeaponManager::ForceBtn},
                                {"BulletsPerClip", &WeaponManager::BulletsPerClip, &WeaponManager::BulletsPerClipBtn},
                                {"BulletsToReload", &WeaponManager::BulletsToReload, &WeaponManager::BulletsToReloadBtn}};
        for (const Field& f : fields) {
            Slider& s = add<Slider>(make(std::string(f.name) + "Slider"));
            s.minValue = 0;
            // A placeholder range: the maxima the tests compare, such as 50 for item 1's
            // ammunition, have to be set by WeaponProperties.
            s.maxValue = 1;
            s.wholeNumbers = true;
            // Starts hidden, so a visible button shows that the shop found something left to
            // upgrade.
            GameObject& b = make(std::string(f.name) + "Btn", nullptr, false);
            shop->*f.slider = &s;
            shop->*f.button = &b;
            rows.push_back({f.name, &s, &b});
        }
        shop->priceText = price = &add<engine::Text>(make("Price"));
        shop->cashText = cash = &add<engine::Text>(make("Cash"));
        shop->BuyBtn = buy = &make("Buy", nullptr, false);
        shop->LockBtn = lock = &make("Lock", nullptr, false);
        shop->NextBtn = next = &make("Next", nullptr, false);
        shop->FadeOutImage = fade = &make("Fade", nullptr, false);
        if (withDialogs) {
            shop->StoreDialog = store = &make("Store", nullptr, false);
            shop->NotEnoughCashDialog = notEnough = &make("NotEnough", nullptr, false);
        }
        shop->OnBackLevelLoad = "MainMenu";
        shop->OnNextLevelLoad = "LevelSelection";
        frames(1);
    }

    // Checks all three buttons, so a display that was only half updated counts as neither locked
    // nor unlocked.
    bool shownLocked() const { return buy->activeSelf() && lock->activeSelf() && !next->activeSelf(); }
    bool shownUnlocked() const { return !buy->activeSelf() && !lock->activeSelf() && next->activeSelf(); }
    int loadsOf(const std::string& scene) { return testing_support::linesContaining(e.log(), "scenes/" + scene + ".json"); }
};

// A machine not owned shows its lock and Buy whatever the cash: below,
// at and above its price.
TEST_F(Shop, StartShowsItemZeroLockedUntilBoughtWhateverTheCash) {
    // One short of item 0's price of 10000.
    build(9999);
    EXPECT_EQ(Constants::WeaponNumber, 0);
    EXPECT_TRUE(logged("Weapon Selected 0"));
    EXPECT_EQ(price->text, "10000");
    EXPECT_EQ(cash->text, "9999") << "the cash is shown from the first frame";
    EXPECT_TRUE(shownLocked());
    EXPECT_TRUE(logged("Weapon 0 is locked"));
}

TEST_F(Shop, EnoughCashStillShowsBuyAndBuyBuysIt) {
    // Exactly the price: a purchase with nothing left over must succeed and leave 0.
    build(10000);
    EXPECT_TRUE(shownLocked()) << "Buy is there exactly when it can be used";
    // Refreshes the lock display without buying. Ownership decides it, not the balance, so the
    // item stays locked.
    shop->WeaponUnlocked();
    EXPECT_TRUE(shownLocked()) << "cash alone unlocks nothing";
    shop->BuyPressed();
    EXPECT_EQ(e.prefs().getInt("Cash"), 0);
    EXPECT_EQ(e.prefs().getInt("WeaponOwned0"), 1);
    EXPECT_EQ(e.prefs().getInt("MachineInUse"), 0) << "the new machine goes to the studio";
    EXPECT_TRUE(shownUnlocked());
    EXPECT_FALSE(notEnough->activeSelf());
}

TEST_F(Shop, BrowsingWrapsAroundThreeItemsAndRecomputesPriceAndLock) {
    // Stored before build(), because the shop reads ownership when it starts.
    e.prefs().setInt("WeaponOwned0", 1);
    // Enough for item 0 at 10000 but not for item 1 at 20000; the locked display of item 1 would
    // look the same with more.
    build(15000);
    ASSERT_TRUE(shownUnlocked());
    shop->NextWeapon();
    EXPECT_EQ(Constants::WeaponNumber, 1);
    EXPECT_EQ(price->text, "20000");
    EXPECT_TRUE(shownLocked());
    EXPECT_TRUE(logged("Weapon Number 1"));
    EXPECT_TRUE(logged("Weapon 1 is locked"));
    EXPECT_TRUE(!weapons[0]->activeSelf() && weapons[1]->activeSelf() && !weapons[2]->activeSelf());
    shop->NextWeapon();
    EXPECT_EQ(price->text, "30000");
    shop->NextWeapon();
    EXPECT_EQ(Constants::WeaponNumber, 0);
    EXPECT_TRUE(weapons[0]->activeSelf() && !weapons[2]->activeSelf());
    EXPECT_TRUE(shownUnlocked());
    // Stepping back from item 0 must wrap to 2. The index has to be brought back into 0..2 in this
    // direction too, since a plain remainder of -1 stays negative in C++.
    shop->PreviousWeapon();
    EXPECT_EQ(Constants::WeaponNumber, 2);
    EXPECT_TRUE(weapons[2]->activeSelf());
    // Three steps forward and one back; the count also shows that opening the shop makes no sound.
    EXPECT_EQ(audio->plays, 4) << "each browse clicks";
}

TEST_F(Shop, FirstPropertiesOfItemOneWriteTheDefaultsInOrderAndShowThem) {
    build();
    shop->NextWeapon();
    // Remembers where the log ends, so that just the lines written by WeaponProperties are
    // compared, and in their order.
    const size_t before = e.log().recent().size();
    shop->WeaponProperties();
    std::vector<std::string> lines;
    for (size_t i = before; i < e.log().recent().size(); ++i) lines.push_back(e.log().recent()[i].text);
    // Key and value are logged without a gap: "Ammo130" is "Ammo1" followed by 30, and "Force1200"
    // is "Force1" followed by 200.
    EXPECT_EQ(lines, (std::vector<std::string>{"Ammo130", "Force1200", "Range1700", "Damage1100", "BulletsPerClip120", "MaxAmmo140",
                                               "BulletsToReload120"}));
    // Each entry gives a property's expected value and then its maximum. All the defaults lie
    // below their maxima, so all the buttons must show.
    const std::pair<const char*, std::pair<float, float>> shown[] = {
        {"Ammo", {30, 50}},    {"MaxAmmo", {40, 100}},       {"Damage", {100, 300}},       {"Range", {700, 1100}},
        {"Force", {200, 350}}, {"BulletsPerClip", {20, 40}}, {"BulletsToReload", {20, 40}}};
    for (auto& [name, valueMax] : shown) {
        EXPECT_EQ(slider(name).value(), valueMax.first) << name;
        EXPECT_EQ(slider(name).maxValue, valueMax.second) << name;
        EXPECT_TRUE(button(name).activeSelf()) << name;
    }
    EXPECT_EQ(e.prefs().getInt("BulletsToReload1"), 20);
    // Opening the shop and browsing past item 0 must not store defaults for it; that happens when
    // WeaponProperties runs with the item on show.
    EXPECT_FALSE(e.prefs().hasKey("Ammo0")) << "only the item on show gets its defaults";
}

TEST_F(Shop, ItemZeroWritesItsDefaultsInItsOwnOrderAndKeepsStoredValues) {
    // Already item 0's maximum. The stored value must survive the writing of the defaults and hide
    // the button, because nothing is left to gain.
    e.prefs().setInt("Range0", 1000);
    build();
    const size_t before = e.log().recent().size();
    shop->WeaponProperties();
    std::vector<std::string> lines;
    for (size_t i = before; i < e.log().recent().size(); ++i) lines.push_back(e.log().recent()[i].text);
    // The order differs from item 1's: maximum ammunition comes last here, and second to last
    // there. "Range01000" is "Range0" with the stored 1000.
    EXPECT_EQ(lines, (std::vector<std::string>{"Ammo020", "Force0150", "Range01000", "Damage050", "BulletsPerClip010", "BulletsToReload020",
                                               "MaxAmmo030"}));
    EXPECT_FALSE(button("Range").activeSelf()) << "range at its maximum has nothing to upgrade";
    EXPECT_TRUE(button("Ammo").activeSelf());
}

// From each default, the upgrade steps land exactly on the maximum, which hides the button.
TEST_F(Shop, UpgradesStepFromTheDefaultsOntoTheMaximaWithTheirLogTexts) {
    // An upgrade with the number of presses from default to maximum for items 0 and 1, and the log
    // line of the last press for each.
    struct Case {
        void (WeaponManager::*op)();
        const char* name;
        int steps0, steps1;
        const char *last0, *last1;
    };
    // Item 1's ammunition goes 30, 40, 50 in two presses, and its damage 100, 200, 300. In the
    // last row "BulletsToReload140" is the key "BulletsToReload1" directly followed by 40.
    const Case cases[] = {
        {&WeaponManager::UpgradeAmmo, "Ammo", 2, 2, "Ammo0 40", "Ammo1 50"},
        {&WeaponManager::UpgradeMaxAmmo, "MaxAmmo", 2, 2, "MaxAmmo0 90", "MaxAmmo1 100"},
        {&WeaponManager::UpgradeDamage, "Damage", 2, 2, "Damage0 150", "Damage1 300"},
        {&WeaponManager::UpgradeRange, "Range", 4, 4, "Range0 1000", "Range1 1100"},
        {&WeaponManager::UpgradeForce, "Force", 3, 3, "Force0 300", "Force1 350"},
        {&WeaponManager::UpgradeBulletsPerClip, "BulletsPerClip", 2, 2, "BulletsPerClip0 30", "BulletsPerClip1 40"},
        {&WeaponManager::UpgradeBulletToReload, "BulletsToReload", 1, 2, "BulletsToReload0 30", "BulletsToReload140"},
    };
    build();
    for (int weapon = 0; weapon < 2; ++weapon) {
        if (weapon == 1) shop->NextWeapon();
        // Needed after browsing: an upgrade steps from what the slider shows, so without this item
        // 1 would go on from item 0's final values.
        shop->WeaponProperties();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + std::to_string(weapon));
            int steps = 0;
            // The limit of 10 ends the loop if a button never hides; the step count below then
            // fails instead of the test hanging.
            while (button(c.name).activeSelf() && steps < 10) {
                (shop->*c.op)();
                ++steps;
            }
            EXPECT_EQ(steps, weapon == 0 ? c.steps0 : c.steps1);
            EXPECT_TRUE(logged(weapon == 0 ? c.last0 : c.last1));
            // One more press at the maximum stores the maximum again and keeps the button hidden.
            (shop->*c.op)();
            EXPECT_EQ(float(e.prefs().getInt(std::string(c.name) + std::to_string(weapon))), slider(c.name).maxValue);
            EXPECT_FALSE(button(c.name).activeSelf());
        }
    }
    EXPECT_TRUE(logged("Damage1 200"));
    // Only the upgrades could have flushed here, as nothing was bought. Their values are in the
    // preferences but are not yet forced to storage.
    EXPECT_EQ(prefs->flushes, 0) << "upgrades cost nothing and do not flush";
    EXPECT_EQ(e.prefs().getInt("Cash"), 0);
}

TEST_F(Shop, ItemTwoStoresNothingAndItsButtonsFollowTheSlidersLeftOver) {
    // Item 1's maximum, so its button is already hidden when item 2 takes over the sliders.
    e.prefs().setInt("Ammo1", 50);
    build();
    shop->NextWeapon();
    shop->WeaponProperties();
    shop->NextWeapon();
    // A copy of the whole store, so that a key written for item 2 under any name would show up in
    // the comparison.
    const auto storedBefore = e.prefs().all();
    shop->WeaponProperties();
    EXPECT_EQ(slider("Ammo").value(), 50) << "the sliders keep item one's values";
    EXPECT_FALSE(button("Ammo").activeSelf());
    EXPECT_TRUE(button("Damage").activeSelf());
    // Moves the slider to its maximum by hand. The upgrade changes no value for item 2 but still
    // updates the button, which hides because the slider is full.
    slider("Damage").setValue(300);
    shop->UpgradeDamage();
    shop->UpgradeRange();
    EXPECT_EQ(e.prefs().all(), storedBefore);
    EXPECT_FALSE(button("Damage").activeSelf());
    EXPECT_EQ(slider("Range").value(), 700) << "nothing moves";
}

TEST_F(Shop, AnUpgradeAfterBrowsingWithoutRefreshStepsWhatTheSliderShows) {
    build();
    shop->WeaponProperties();  // item 0: ammunition 20 of 40
    shop->NextWeapon();
    shop->UpgradeAmmo();
    // The slider still shows item 0's 20, and one step of 10 makes 30, stored for item 1. Starting
    // from item 1's own default of 30 would have given 40.
    EXPECT_EQ(e.prefs().getInt("Ammo1"), 30);
    EXPECT_TRUE(logged("Ammo1 30"));
}

TEST_F(Shop, TooLittleCashOpensTheNotEnoughCashDialogAndSpendsNothing) {
    build(5000);
    // Counted from here, so that sounds made while the shop was opening do not matter.
    const int playsBefore = audio->plays;
    shop->BuyPressed();
    EXPECT_EQ(audio->plays, playsBefore + 2) << "click, then pop-up";
    EXPECT_TRUE(notEnough->activeSelf());
    EXPECT_EQ(e.prefs().getInt("Cash"), 5000);
    EXPECT_FALSE(e.prefs().hasKey("WeaponOwned0"));
}

// The purchase is kept: an owned item shows unlocked whatever the cash, and
// is never charged for twice.
TEST_F(Shop, ABoughtItemStaysBoughtAcrossBrowsingAndIsNeverChargedTwice) {
    // Item 1 costs 20000, which leaves 5000: too little for any other item, so what shows as
    // unlocked later can do so only through ownership.
    build(25000);
    shop->NextWeapon();
    ASSERT_EQ(Constants::WeaponNumber, 1);
    ASSERT_TRUE(shownLocked());
    const int flushesBefore = prefs->flushes;
    shop->BuyPressed();
    EXPECT_EQ(e.prefs().getInt("Cash"), 5000);
    EXPECT_EQ(cash->text, "5000");
    EXPECT_EQ(e.prefs().getInt("WeaponOwned1"), 1);
    // One flush for the purchase, so that the charge and the ownership do not depend on a later
    // save.
    EXPECT_EQ(prefs->flushes, flushesBefore + 1);
    EXPECT_FALSE(notEnough->activeSelf() || store->activeSelf());
    EXPECT_TRUE(shownUnlocked());

    // The line was already logged when item 1 first came up locked. Comparing counts shows that
    // coming back to it adds no new one.
    const int lockedLines = logCount("Weapon 1 is locked");
    shop->NextWeapon();
    shop->PreviousWeapon();
    EXPECT_TRUE(shownUnlocked()) << "5000 is below the price, but the item is owned";
    EXPECT_EQ(logCount("Weapon 1 is locked"), lockedLines);

    // Ownership is tested before the balance: 5000 is below the price, yet the press neither
    // charges nor opens the dialog for missing cash.
    shop->BuyPressed();
    EXPECT_EQ(e.prefs().getInt("Cash"), 5000);
    EXPECT_TRUE(logged("Weapon 1 already owned"));
    EXPECT_FALSE(notEnough->activeSelf());

    shop->PreviousWeapon();
    EXPECT_TRUE(shownLocked()) << "item 0 was not bought and 5000 is below its price";
}

TEST_F(Shop, AnOwnedItemShowsUnlockedAtStartWithNoCash) {
    e.prefs().setInt("WeaponOwned0", 1);
    // Stores a balance of 0, so ownership alone has to unlock the item.
    build(0);
    EXPECT_TRUE(shownUnlocked());
    EXPECT_FALSE(logged("Weapon 0 is locked"));
    shop->NextWeapon();
    EXPECT_TRUE(shownLocked());
}

TEST_F(Shop, DialogsOpenAndCloseAfterOneSecond) {
    build();
    shop->StorePressed();
    EXPECT_TRUE(store->activeSelf());
    shop->CloseStorePressedDelay();
    // At 60 frames a second 55 frames fall short of the second, and 10 more pass it. The margin on
    // both sides keeps the test independent of the exact frame in which the dialog closes.
    frames(55);
    EXPECT_TRUE(store->activeSelf()) << "still open before the second is up";
    frames(10);
    EXPECT_FALSE(store->activeSelf());
    EXPECT_TRUE(fade->activeSelf());

    shop->NotEnoughCash();
    EXPECT_TRUE(store->activeSelf()) << "the way to more cash is the store";
    EXPECT_FALSE(notEnough->activeSelf());
    // NotEnoughCash opens the store and not this dialog, so it is opened by hand to give the
    // delayed close something to do.
    notEnough->setActive(true);
    shop->CloseNotEnoughCashPressedDelay();
    frames(65);
    EXPECT_FALSE(notEnough->activeSelf());
}

TEST_F(Shop, MissingDialogsAndSoundsAreLoggedAndNothingElseHappens) {
    // With no cash, BuyPressed takes the path to the missing dialog instead of making a purchase.
    build(0, false, false);
    const std::pair<void (WeaponManager::*)(), const char*> cases[] = {
        {&WeaponManager::StorePressed, " No Store Dialog Found"},
        {&WeaponManager::NotEnoughCash, " No Not Enough Cash Dialog Found"},
        {&WeaponManager::CloseStorePressed, " No Store Dialog Found"},
        {&WeaponManager::CloseNotEnoughCashPressed, "No Not Enough Cash Dialog Found"},
        {&WeaponManager::BuyPressed, " No Not Enough Cash Dialog Found"},
        {&WeaponManager::ButtonClickSound, "No Button Click Sound Found"},
        {&WeaponManager::PopUpSound, "No Pop Up Sound Found"},
    };
    for (auto& [op, text] : cases) {
        // Counted around each call, because some texts come up more than once: opening and closing
        // the store log the same line.
        const int before = logCount(text);
        (shop->*op)();
        EXPECT_EQ(logCount(text), before + 1) << text;
    }
    // Missing references are reported as ordinary log lines, not as errors.
    EXPECT_FALSE(loggedError());
}

TEST_F(Shop, BackNextAndEscapeLeaveForTheirScenes) {
    build();
    shop->BackDelay();
    frames(55);
    EXPECT_EQ(loadsOf("MainMenu"), 0) << "the back control waits a second";
    frames(10);
    // The tests have no scene files, so a load fails and the shop stays. That lets the same shop
    // go on to the next way out.
    EXPECT_EQ(loadsOf("MainMenu"), 1);
    shop->NextDelay();
    frames(65);
    EXPECT_EQ(loadsOf("LevelSelection"), 1);

    e.services().backKeyDown = true;
    // One frame is enough: the key leaves at once, without the second that the back control waits,
    // and leads to the same scene.
    frames(1);
    EXPECT_TRUE(logged("Escape Key Pressed"));
    EXPECT_EQ(loadsOf("MainMenu"), 2);
}

TEST_F(Shop, TheCashTextFollowsTheStoreEveryFrame) {
    build(100);
    // Written past the shop, as another component might do it. The label can follow only if the
    // shop reads the balance anew in each frame.
    e.prefs().setInt("Cash", 12345);
    frames(1);
    EXPECT_EQ(cash->text, "12345");
}

}  // namespace
