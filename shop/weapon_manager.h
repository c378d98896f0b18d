#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"
#include "platform/storage/prefs.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

// The shop screen: three priced items browsed one at a time, bought with the
// stored cash, each of the first two with seven stored properties shown on
// sliders and raised by their upgrade buttons.
class WeaponManager : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;
    using SliderRef = engine::Handle<engine::Slider>;

    static constexpr const char* kMainMenuScene = "MainMenu";
    // Prices by weapon number; a number past the list keeps the last price set.
    static constexpr std::array<int32_t, 3> kPrices = {10000, 20000, 30000};
    // Seconds between the click of a Delay control and its step.
    static constexpr double kDelaySeconds = 1.0;

    std::string OnBackLevelLoad;
    std::string OnNextLevelLoad;
    GO FadeOutImage;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef BtnClick;
    engine::AudioClipRef PopUp;
    GO StoreDialog;
    GO NotEnoughCashDialog;
    std::vector<GO> Weapons;
    SliderRef Ammo, MaxAmmo, BulletsPerClip, BulletsToReload, Damage, Range, Force;
    GO AmmoBtn, MaxAmmoBtn, BulletsPerClipBtn, BulletsToReloadBtn, RangeBtn, ForceBtn, DamageBtn;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Text> cashText;
    GO BuyBtn, LockBtn, NextBtn;
    // Shown while the weapon on show is owned (optional).
    GO OwnedBadge;

    // Browsing, price and lock display.
    void NextWeapon();
    void PreviousWeapon();
    void WeaponPrice();
    void WeaponLocked();
    void WeaponUnlocked();
    void WeaponSetUp();
    void PropertiesPrefs();
    void WeaponProperties();

    // Upgrades: one step of one property of the weapon on show.
    void UpgradeAmmo();
    void UpgradeMaxAmmo();
    void UpgradeDamage();
    void UpgradeRange();
    void UpgradeForce();
    void UpgradeBulletsPerClip();
    void UpgradeBulletToReload();

    void BuyPressed();
    void StorePressed();
    void NotEnoughCash();
    void CloseStorePressed();
    void CloseStorePressedDelay();
    void CloseNotEnoughCashPressed();
    void CloseNotEnoughCashPressedDelay();
    void Back();
    void BackDelay();
    void Next();
    void NextDelay();
    void ButtonClickSound();
    void PopUpSound();

    // What the machine in the studio does to the work: needle power inks
    // more per contact step, stroke speed wipes more per step, ink in the cup
    // slows the pain's climb. The studio's own machine (kStudioMachine, used
    // until one is bought) is 1, 1, 1: the work as it has always been.
    struct MachineWork {
        int32_t machine = kStudioMachine;
        float inkScale = 1.f;
        float wipeScale = 1.f;
        float painRate = 1.f;
    };
    static constexpr int32_t kStudioMachine = -1;
    // The pen machine keeps no stored properties: it leaves the factory at these.
    static constexpr int32_t kPenPower = 400, kPenSpeed = 400, kPenCup = 60;
    // The machine the player picked ("MachineInUse"), if it is owned; else the studio's own.
    static int32_t machineInUse(const engine::Prefs& prefs);
    static MachineWork workOf(int32_t weaponNumber, const engine::Prefs& prefs);

    int32_t currentPrice() const { return price; }
    // A bought weapon stays bought: its key holds 1. Empty for a number with no key.
    static const std::string* ownedKey(int32_t weaponNumber);
    bool owned(int32_t weaponNumber) const;

    static void describe(engine::Describe<WeaponManager>& d);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    enum Property { kAmmo, kMaxAmmo, kDamage, kRange, kForce, kBulletsPerClip, kBulletsToReload, kPropertyCount };
    struct PropertyInfo {
        SliderRef WeaponManager::*slider;
        GO WeaponManager::*button;
        const char* sliderName;
        std::array<std::string*, 2> key;
        std::array<int32_t, 2> byDefault;
        std::array<int32_t, 2> maximum;
        std::array<int32_t, 2> step;
        std::array<const char*, 2> logText;
    };
    static const std::array<PropertyInfo, kPropertyCount>& properties();
    // A property of weapon 0 or 1 as stored, its default when absent.
    static int32_t storedProperty(const engine::Prefs& prefs, int32_t weaponNumber, int property);

    engine::Slider& slider(Property p);
    void upgrade(Property p);
    void refreshButton(Property p);
    void browse(int32_t delta);
    int32_t storedCash() const;
    bool unlocked() const;
    void closeDialog(const GO& dialog, const char* missing);

    int32_t price = 0;
};
