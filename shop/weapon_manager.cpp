/*
 * Runs the shop in which the player browses machines, here called weapons, buys them with stored
 * cash, raises their properties and picks the one to ink with. Constants::WeaponNumber holds the
 * machine on show, so browse changes it first and then refreshes price, model and lock state.
 * Ownership, cash, property values and the chosen machine live in the prefs, from which
 * machineInUse and workOf tell which machine is used and how it works. Upgrades add to what the
 * sliders show, so WeaponProperties has to fill them for the current machine beforehand.
 */
#include "shop/weapon_manager.h"

#include <algorithm>
#include <cmath>

#include "components/effect_sound.h"
#include "platform/core/engine.h"
#include "platform/core/require.h"
#include "state/constants.h"
#include "state/game_player_prefs.h"

void WeaponManager::describe(engine::Describe<WeaponManager>& d) {
    // The delayed closes and scene changes hand some of these operation names to invoke as plain
    // strings, so renaming one means changing both places.
    d.field("OnBackLevelLoad", &WeaponManager::OnBackLevelLoad)
        .field("OnNextLevelLoad", &WeaponManager::OnNextLevelLoad)
        .field("FadeOutImage", &WeaponManager::FadeOutImage)
        .field("audioSource", &WeaponManager::audioSource)
        .field("BtnClick", &WeaponManager::BtnClick)
        .field("PopUp", &WeaponManager::PopUp)
        .field("StoreDialog", &WeaponManager::StoreDialog)
        .field("NotEnoughCashDialog", &WeaponManager::NotEnoughCashDialog)
        .field("Weapons", &WeaponManager::Weapons)
        .field("Ammo", &WeaponManager::Ammo)
        .field("MaxAmmo", &WeaponManager::MaxAmmo)
        .field("BulletsPerClip", &WeaponManager::BulletsPerClip)
        .field("BulletsToReload", &WeaponManager::BulletsToReload)
        .field("Damage", &WeaponManager::Damage)
        .field("Range", &WeaponManager::Range)
        .field("Force", &WeaponManager::Force)
        .field("AmmoBtn", &WeaponManager::AmmoBtn)
        .field("MaxAmmoBtn", &WeaponManager::MaxAmmoBtn)
        .field("BulletsPerClipBtn", &WeaponManager::BulletsPerClipBtn)
        .field("BulletsToReloadBtn", &WeaponManager::BulletsToReloadBtn)
        .field("RangeBtn", &WeaponManager::RangeBtn)
        .field("ForceBtn", &WeaponManager::ForceBtn)
        .field("DamageBtn", &WeaponManager::DamageBtn)
        .field("priceText", &WeaponManager::priceText)
        .field("cashText", &WeaponManager::cashText)
        .field("BuyBtn", &WeaponManager::BuyBtn)
        .field("LockBtn", &WeaponManager::LockBtn)
        .field("NextBtn", &WeaponManager::NextBtn)
        .field("OwnedBadge", &WeaponManager::OwnedBadge)
        .operation("NextWeapon", &WeaponManager::NextWeapon)
        .operation("PreviousWeapon", &WeaponManager::PreviousWeapon)
        .operation("WeaponPrice", &WeaponManager::WeaponPrice)
        .operation("WeaponLocked", &WeaponManager::WeaponLocked)
        .operation("WeaponUnlocked", &WeaponManager::WeaponUnlocked)
        .operation("WeaponSetUp", &WeaponManager::WeaponSetUp)
        .operation("PropertiesPrefs", &WeaponManager::PropertiesPrefs)
        .operation("WeaponProperties", &WeaponManager::WeaponProperties)
        .operation("UpgradeAmmo", &WeaponManager::UpgradeAmmo)
        .operation("UpgradeMaxAmmo", &WeaponManager::UpgradeMaxAmmo)
        .operation("UpgradeDamage", &WeaponManager::UpgradeDamage)
        .operation("UpgradeRange", &WeaponManager::UpgradeRange)
        .operation("UpgradeForce", &WeaponManager::UpgradeForce)
        .operation("UpgradeBulletsPerClip", &WeaponManager::UpgradeBulletsPerClip)
        .operation("UpgradeBulletToReload", &WeaponManager::UpgradeBulletToReload)
        .operation("BuyPressed", &WeaponManager::BuyPressed)
        .operation("StorePressed", &WeaponManager::StorePressed)
        .operation("NotEnoughCash", &WeaponManager::NotEnoughCash)
        .operation("CloseStorePressed", &WeaponManager::CloseStorePressed)
        .operation("CloseStorePressedDelay", &WeaponManager::CloseStorePressedDelay)
        .operation("CloseNotEnoughCashPressed", &WeaponManager::CloseNotEnoughCashPressed)
        .operation("CloseNotEnoughCashPressedDelay", &WeaponManager::CloseNotEnoughCashPressedDelay)
        .operation("Back", &WeaponManager::Back)
        .operation("BackDelay", &WeaponManager::BackDelay)
        .operation("Next", &WeaponManager::Next)
        .operation("NextDelay", &WeaponManager::NextDelay)
        .operation("ButtonClickSound", &WeaponManager::ButtonClickSound)
        .operation("PopUpSound", &WeaponManager::PopUpSound);
}

// One row per property, in the order the sliders are filled. Keys, defaults,
// maxima, steps and log texts for weapon 0 and weapon 1; every step from the
// default lands on the maximum.
const std::array<WeaponManager::PropertyInfo, WeaponManager::kPropertyCount>& WeaponManager::properties() {
    // Rows are looked up as properties()[p], so their order must match the Property values. Inside
    // a row, index 0 or 1 is the weapon number. Range of weapon 0, for example, starts at 600 and
    // reaches 1000 after four steps of 100.
    static const std::array<PropertyInfo, kPropertyCount> table = {{
        {&WeaponManager::Ammo,
         &WeaponManager::AmmoBtn,
         "Ammo",
         {&Constants::Ammo0, &Constants::Ammo1},
         {20, 30},
         {40, 50},
         {10, 10},
         {"Ammo0 ", "Ammo1 "}},
        {&WeaponManager::MaxAmmo,
         &WeaponManager::MaxAmmoBtn,
         "MaxAmmo",
         {&Constants::MaxAmmo0, &Constants::MaxAmmo1},
         {30, 40},
         {90, 100},
         {30, 30},
         {"MaxAmmo0 ", "MaxAmmo1 "}},
        {&WeaponManager::Damage,
         &WeaponManager::DamageBtn,
         "Damage",
         {&Constants::Damage0, &Constants::Damage1},
         {50, 100},
         {150, 300},
         {50, 100},
         {"Damage0 ", "Damage1 "}},
        {&WeaponManager::Range,
         &WeaponManager::RangeBtn,
         "Range",
         {&Constants::Range0, &Constants::Range1},
         {600, 700},
         {1000, 1100},
         {100, 100},
         {"Range0 ", "Range1 "}},
        {&WeaponManager::Force,
         &WeaponManager::ForceBtn,
         "Force",
         {&Constants::Force0, &Constants::Force1},
         {150, 200},
         {300, 350},
         {50, 50},
         {"Force0 ", "Force1 "}},
        {&WeaponManager::BulletsPerClip,
         &WeaponManager::BulletsPerClipBtn,
         "BulletsPerClip",
         {&Constants::BulletsPerClip0, &Constants::BulletsPerClip1},
         {10, 20},
         {30, 40},
         {10, 10},
         {"BulletsPerClip0 ", "BulletsPerClip1 "}},
        // The weapon 1 text has no blank before the value.
        {&WeaponManager::BulletsToReload,
         &WeaponManager::BulletsToReloadBtn,
         "BulletsToReload",
         {&Constants::BulletsToReload0, &Constants::BulletsToReload1},
         {20, 20},
         {30, 40},
         {10, 10},
         {"BulletsToReload0 ", "BulletsToReload1"}},
    }};
    return table;
}

// Returns a pointer to a shared key string that the caller must not free, or null for a number
// outside 0 to 2. Callers test for null before reading the prefs.
const std::string* WeaponManager::ownedKey(int32_t weaponNumber) {
    switch (weaponNumber) {
        case 0: return &Constants::WeaponOwned0;
        case 1: return &Constants::WeaponOwned1;
        case 2: return &Constants::WeaponOwned2;
        default: return nullptr;
    }
}

bool WeaponManager::owned(int32_t weaponNumber) const {
    const std::string* key = ownedKey(weaponNumber);
    return key && engine().prefs().getInt(*key, 0) != 0;
}

// The stored choice counts only while that machine is also marked as owned. A missing choice, an
// unknown number or an unowned machine gives kStudioMachine.
int32_t WeaponManager::machineInUse(const engine::Prefs& prefs) {
    const int32_t n = prefs.getInt(Constants::MachineInUse, kStudioMachine);
    const std::string* key = ownedKey(n);
    return key && prefs.getInt(*key, 0) != 0 ? n : kStudioMachine;
}

// Only weapons 0 and 1 have columns in the table, and neither index is checked here, so the caller
// must do it, as workOf does. A property never stored reads as its default, and nothing is
// written.
int32_t WeaponManager::storedProperty(const engine::Prefs& prefs, int32_t weaponNumber, int property) {
    const PropertyInfo& info = properties()[size_t(property)];
    return prefs.getInt(*info.key[size_t(weaponNumber)], info.byDefault[size_t(weaponNumber)]);
}

// Turns a machine's stored properties into factors for the work: Damage drives inking, Force
// wiping and Ammo the pain rate. Ownership is not checked here; machineInUse does that. Weapon 2
// has no stored properties and uses fixed values.
WeaponManager::MachineWork WeaponManager::workOf(int32_t weaponNumber, const engine::Prefs& prefs) {
    MachineWork w;
    w.machine = weaponNumber;
    int32_t power = 0, speed = 0, cup = 0;
    if (weaponNumber == 0 || weaponNumber == 1) {
        power = storedProperty(prefs, weaponNumber, kDamage);
        speed = storedProperty(prefs, weaponNumber, kForce);
        cup = storedProperty(prefs, weaponNumber, kAmmo);
    } else if (weaponNumber == 2) {
        power = kPenPower;
        speed = kPenSpeed;
        cup = kPenCup;
    } else {
        return w;  // the studio's own machine works as it always has
    }
    // With weapon 0 at its defaults, Damage 50 gives an ink scale of 1.5 and Force 150 a wipe
    // scale of 1.5. Fully upgraded, 150 and 300 give 2.5 and 2.
    w.inkScale = 1.f + float(power) / 100.f;
    w.wipeScale = 1.f + float(speed) / 300.f;
    // A bigger cup lowers the rate: 20 gives 100/120, about 0.83, and 40 gives about 0.71.
    // Negative values count as zero, which keeps the divisor at 100 or more and the rate at 1 or
    // less.
    w.painRate = 100.f / (100.f + float(std::max(0, cup)));
    return w;
}

int32_t WeaponManager::storedCash() const { return engine().prefs().getInt(Constants::Cash, 0); }

// A machine is open to use once it is bought. Comparing the cash with the
// price instead would hide Buy exactly when the player could pay, and offer
// it only to be refused: nothing could ever be bought through the controls.
bool WeaponManager::unlocked() const { return owned(Constants::WeaponNumber); }

// Follows the row's member pointer to the slider on this object. The result is a reference, so
// callers make no null check, unlike for the buttons, which may be unbound.
engine::Slider& WeaponManager::slider(Property p) {
    const PropertyInfo& info = properties()[p];
    return engine::require(this->*info.slider, info.sliderName);
}

// ---- start and frame ------------------------------------------------------

void WeaponManager::onStart() {
    // The number is shared and may still hold an earlier choice. It is reset before the calls
    // below, because both read it.
    Constants::WeaponNumber = 0;
    engine().log().write("Weapon Selected " + std::to_string(Constants::WeaponNumber));
    WeaponPrice();
    WeaponLocked();
}

void WeaponManager::onUpdate() {
    if (engine().services().backKeyDown) {
        ButtonClickSound();
        engine().log().write("Escape Key Pressed");
        engine().scenes().requestLoad(kMainMenuScene);
    }
    // Read again every frame, so cash added from elsewhere, such as a video reward, shows up
    // without a call to this class.
    if (cashText) cashText->setText(std::to_string(storedCash()));
}

// ---- price, lock and browsing ---------------------------------------------

void WeaponManager::WeaponPrice() {
    const int32_t n = Constants::WeaponNumber;
    // A number without a price leaves both the price field and its text as they were, so price can
    // still belong to the weapon shown before.
    if (n < 0 || n >= int32_t(kPrices.size())) return;
    price = kPrices[size_t(n)];
    if (priceText) priceText->setText(std::to_string(price));
}

void WeaponManager::WeaponLocked() {
    // Set ahead of the branch because the early return for an unlocked weapon would otherwise skip
    // the badge.
    if (OwnedBadge) OwnedBadge->setActive(owned(Constants::WeaponNumber));
    if (unlocked()) {
        WeaponUnlocked();
        return;
    }
    if (BuyBtn) BuyBtn->setActive(true);
    if (LockBtn) LockBtn->setActive(true);
    if (NextBtn) NextBtn->setActive(false);
    engine().log().write("Weapon " + std::to_string(Constants::WeaponNumber) + " is locked");
}

void WeaponManager::WeaponUnlocked() {
    // This is also a bound operation that can be called on its own, so it checks again rather than
    // relying on WeaponLocked to have done so.
    if (!unlocked()) return;
    if (BuyBtn) BuyBtn->setActive(false);
    if (LockBtn) LockBtn->setActive(false);
    if (NextBtn) NextBtn->setActive(true);
}

void WeaponManager::browse(int32_t delta) {
    ButtonClickSound();
    const int32_t count = int32_t(Weapons.size());
    int32_t n = Constants::WeaponNumber + delta;
    // Browsing wraps at both ends. With three weapons, going on from 2 gives 3 and becomes 0,
    // while going back from 0 gives -1 and becomes 2.
    if (n >= count) n = 0;
    if (n < 0) n = count - 1;
    // Must be stored before the calls below, which take no argument and read the number from here.
    // The property sliders are not refilled by browsing; WeaponProperties does that.
    Constants::WeaponNumber = n;
    WeaponPrice();
    WeaponSetUp();
    engine().log().write("Weapon Number " + std::to_string(Constants::WeaponNumber));
    WeaponLocked();
}

void WeaponManager::NextWeapon() { browse(+1); }
void WeaponManager::PreviousWeapon() { browse(-1); }

void WeaponManager::WeaponSetUp() {
    for (GO& w : Weapons)
        if (w) w->setActive(false);
    if (engine::GameObject* shown = Weapons.at(size_t(Constants::WeaponNumber)).get()) shown->setActive(true);
}

// ---- stored properties ----------------------------------------------------

void WeaponManager::PropertiesPrefs() {
    static constexpr Property order0[] = {kAmmo, kForce, kRange, kDamage, kBulletsPerClip, kBulletsToReload, kMaxAmmo};
    // Differs from order0 only in the last two entries, which changes the order of writes and log
    // lines but not the stored values.
    static constexpr Property order1[] = {kAmmo, kForce, kRange, kDamage, kBulletsPerClip, kMaxAmmo, kBulletsToReload};
    const int32_t n = Constants::WeaponNumber;
    if (n != 0 && n != 1) return;
    engine::Prefs& prefs = engine().prefs();
    for (Property p : n == 0 ? order0 : order1) {
        const PropertyInfo& info = properties()[p];
        const std::string& key = *info.key[size_t(n)];
        // Writes the default for a key not stored yet and puts an existing value back unchanged,
        // so upgrades survive repeated calls.
        prefs.setInt(key, prefs.hasKey(key) ? prefs.getInt(key) : info.byDefault[size_t(n)]);
        engine().log().write(key + std::to_string(prefs.getInt(key)));
    }
}

void WeaponManager::WeaponProperties() {
    // Has to run first: the values below are read without a fallback, so each key must already
    // exist.
    PropertiesPrefs();
    const int32_t n = Constants::WeaponNumber;
    if (n == 0 || n == 1) {
        // All maxima are set before any value, so each value meets its own weapon's limit. Range
        // 1100 of weapon 1, for instance, lies above weapon 0's maximum of 1000.
        for (int p = 0; p < kPropertyCount; ++p) slider(Property(p)).maxValue = float(properties()[size_t(p)].maximum[size_t(n)]);
        for (int p = 0; p < kPropertyCount; ++p)
            slider(Property(p)).setValue(float(engine().prefs().getInt(*properties()[size_t(p)].key[size_t(n)])));
    }
    // Runs for every weapon number. For weapon 2 the sliders were not touched above, so the
    // buttons follow whatever they still hold.
    for (int p = 0; p < kPropertyCount; ++p) refreshButton(Property(p));
}

void WeaponManager::refreshButton(Property p) {
    engine::Slider& s = slider(p);
    engine::GameObject* button = (this->*properties()[p].button).get();
    // The upgrade button disappears once the maximum is reached. Exact comparison works because
    // the table holds small whole numbers, which a float stores exactly: Ammo 20 goes to 30, then
    // 40, and equals its maximum of 40.
    if (button) button->setActive(s.value() != s.maxValue);
}

// ---- upgrades -------------------------------------------------------------

void WeaponManager::upgrade(Property p) {
    const int32_t n = Constants::WeaponNumber;
    if (n == 0 || n == 1) {
        const PropertyInfo& info = properties()[p];
        engine::Slider& s = slider(p);
        // The step is added to the slider's value, not to the stored one, so the slider must
        // already show this weapon. Damage of weapon 0 goes from 50 to 100, for example.
        s.setValue(s.value() + float(info.step[size_t(n)]));
        const std::string& key = *info.key[size_t(n)];
        // Reads the slider back after setting it, so what is stored matches what the player sees.
        engine().prefs().setInt(key, static_cast<int32_t>(std::trunc(s.value())));
        engine().log().write(info.logText[size_t(n)] + std::to_string(engine().prefs().getInt(key)));
    }
    refreshButton(p);
}

void WeaponManager::UpgradeAmmo() { upgrade(kAmmo); }
void WeaponManager::UpgradeMaxAmmo() { upgrade(kMaxAmmo); }
void WeaponManager::UpgradeDamage() { upgrade(kDamage); }
void WeaponManager::UpgradeRange() { upgrade(kRange); }
void WeaponManager::UpgradeForce() { upgrade(kForce); }
void WeaponManager::UpgradeBulletsPerClip() { upgrade(kBulletsPerClip); }
void WeaponManager::UpgradeBulletToReload() { upgrade(kBulletsToReload); }

// ---- buying ---------------------------------------------------------------

void WeaponManager::BuyPressed() {
    ButtonClickSound();
    PopUpSound();
    const int32_t n = Constants::WeaponNumber;
    const std::string* key = ownedKey(n);
    engine::Prefs& prefs = engine().prefs();
    // What was paid for stays bought: a second press charges nothing.
    if (owned(n)) {
        engine().log().write("Weapon " + std::to_string(n) + " already owned");
        WeaponLocked();
        return;
    }
    // The price compared here is the one the last WeaponPrice call left, so that call must follow
    // each change of weapon, as it does in browse.
    const int32_t cash = storedCash();
    if (cash >= price) {
        // A number with no catalogue entry has no price of its own and could not be kept.
        if (!key) {
            engine().log().write("Weapon " + std::to_string(n) + " is not for sale");
            return;
        }
        // Cash and ownership are both written before the flush is requested, so the charge and the
        // machine are saved together. With the cash check passed, 3000 cash and a price of 2500
        // would leave 500.
        prefs.setInt(Constants::Cash, GamePlayerPrefs::wrappingSub(cash, price));
        prefs.setInt(*key, 1);
        // A new machine is the one the player wants to ink with next.
        prefs.setInt(Constants::MachineInUse, n);
        if (cashText) cashText->setText(std::to_string(storedCash()));
        prefs.flushSoon();
        engine().log().write("Weapon " + std::to_string(n) + " bought");
        // Refreshes the controls from the ownership just stored: Buy and the lock go away, Next
        // and the badge appear.
        WeaponLocked();
        return;
    }
    if (NotEnoughCashDialog)
        NotEnoughCashDialog->setActive(true);
    else
        engine().log().write(" No Not Enough Cash Dialog Found");
}

// ---- dialogs and leaving --------------------------------------------------

void WeaponManager::StorePressed() {
    ButtonClickSound();
    PopUpSound();
    if (StoreDialog)
        StoreDialog->setActive(true);
    else
        engine().log().write(" No Store Dialog Found");
}

// Opens the store, where the cash comes from.
void WeaponManager::NotEnoughCash() {
    ButtonClickSound();
    PopUpSound();
    if (StoreDialog)
        StoreDialog->setActive(true);
    else
        engine().log().write(" No Not Enough Cash Dialog Found");
}

void WeaponManager::closeDialog(const GO& dialog, const char* missing) {
    // The fade image comes on even when the dialog is unbound; only the closing itself is replaced
    // by a log line.
    if (FadeOutImage) FadeOutImage->setActive(true);
    if (dialog)
        dialog->setActive(false);
    else
        engine().log().write(missing);
}

void WeaponManager::CloseStorePressed() { closeDialog(StoreDialog, " No Store Dialog Found"); }
void WeaponManager::CloseNotEnoughCashPressed() { closeDialog(NotEnoughCashDialog, "No Not Enough Cash Dialog Found"); }

void WeaponManager::CloseStorePressedDelay() {
    ButtonClickSound();
    // The click sounds at once and the close follows after kDelaySeconds, through the method named
    // in the string.
    invoke("CloseStorePressed", kDelaySeconds);
}

void WeaponManager::CloseNotEnoughCashPressedDelay() {
    ButtonClickSound();
    invoke("CloseNotEnoughCashPressed", kDelaySeconds);
}

void WeaponManager::Back() { engine().scenes().requestLoad(OnBackLevelLoad); }
void WeaponManager::Next() { engine().scenes().requestLoad(OnNextLevelLoad); }

void WeaponManager::BackDelay() {
    ButtonClickSound();
    invoke("Back", kDelaySeconds);
}

void WeaponManager::NextDelay() {
    ButtonClickSound();
    // "Ink with it": the machine on show goes to the studio.
    if (owned(Constants::WeaponNumber)) {
        // Stored before the delayed scene change, so the choice is in the prefs when the next
        // scene loads. An unowned machine leaves the earlier choice in place, and leaving through
        // Back does not change it.
        engine().prefs().setInt(Constants::MachineInUse, Constants::WeaponNumber);
        engine().prefs().flushSoon();
    }
    invoke("Next", kDelaySeconds);
}

// ---- sounds ---------------------------------------------------------------

void WeaponManager::ButtonClickSound() { playEffectOrSay(engine(), audioSource.get(), BtnClick, "No Button Click Sound Found"); }
// Uses the same audioSource as the click; buying and opening the store request both sounds one
// right after the other.
void WeaponManager::PopUpSound() { playEffectOrSay(engine(), audioSource.get(), PopUp, "No Pop Up Sound Found"); }
