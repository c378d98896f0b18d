/*
 * Sets the starting values of the run's shared state and hands the members to the engine's state
 * registry under their own names. The values are process-wide statics: they are set when the
 * program loads and keep what later code stores in them from one scene to the next. registerState
 * pairs a text name with a member of the matching type, and scripts address the member by that
 * name. GamePlayerPrefs takes the keys of its balances from the strings here.
 */
#include "state/constants.h"

#include "platform/runner/state_registry.h"

// The text is the storage key itself and also the prefix in the balance log. With another text
// here, ensureBalance would find no entry for an existing player and store the start amount again,
// 100 for Gold.
std::string Constants::Gold = "Gold";
std::string Constants::Diamond = "Diamond";
std::string Constants::Cash = "Cash";
std::string Constants::Gem = "Gem";
std::string Constants::Points = "Points";
std::string Constants::Ammo = "Ammo";
std::string Constants::Ammo0 = "Ammo0";
std::string Constants::Ammo1 = "Ammo1";
std::string Constants::MaxAmmo0 = "MaxAmmo0";
std::string Constants::MaxAmmo1 = "MaxAmmo1";
std::string Constants::Damage0 = "Damage0";
std::string Constants::Damage1 = "Damage1";
std::string Constants::Force0 = "Force0";
std::string Constants::Force1 = "Force1";
std::string Constants::Range0 = "Range0";
std::string Constants::Range1 = "Range1";
std::string Constants::BulletsToReload0 = "BulletsToReload0";
std::string Constants::BulletsToReload1 = "BulletsToReload1";
std::string Constants::BulletsPerClip0 = "BulletsPerClip0";
std::string Constants::BulletsPerClip1 = "BulletsPerClip1";

// Unlike the strings above, this holds a current value and not a key: the mode in force until
// other code picks one.
std::string Constants::LevelMode = "ChallengeMode";
int32_t Constants::parkingsCount = 0;
int32_t Constants::deadCount = 0;
int32_t Constants::customerCount = 0;
int32_t Constants::servedCustomersCount = 0;
int32_t Constants::orderType = 0;
int32_t Constants::starCount = 3;
int32_t Constants::VehicleNumber = 0;
int32_t Constants::WeaponNumber = 0;
int32_t Constants::LevelNumber = 1;
int32_t Constants::randomNumber0 = 0;
int32_t Constants::randomNumber1 = 0;
int32_t Constants::randomNumber2 = 0;
// The key in storage is the short text "Levels", while the registry knows the member by its full
// name; the two are not interchangeable.
std::string Constants::PlayerPrefsLevelsUnLocked = "Levels";
std::string Constants::RateUsPref = "RateUs";
int32_t Constants::LevelCompleteCounter = 0;
// Being static, these flags outlast the scene that set them: the next level sees the old value
// until something clears it.
bool Constants::isLevelFailed = false;
bool Constants::isLevelFailedTime = false;
bool Constants::isLevelFailedHealth = false;
bool Constants::isLevelCompleted = false;
bool Constants::isLevelPaused = false;
bool Constants::isLevelRevivePanel = false;
bool Constants::isTutorailShowing = false;

// The add call has to fit the member's type, and the text has to match the spelling scripts use.
void Constants::registerState() {
    engine::StateRegistry& s = engine::gameState();
    s.addString("Gold", Gold);
    s.addString("Diamond", Diamond);
    s.addString("Cash", Cash);
    s.addString("Gem", Gem);
    s.addString("Points", Points);
    s.addString("Ammo", Ammo);
    s.addString("Ammo0", Ammo0);
    s.addString("Ammo1", Ammo1);
    s.addString("MaxAmmo0", MaxAmmo0);
    s.addString("MaxAmmo1", MaxAmmo1);
    s.addString("Damage0", Damage0);
    s.addString("Damage1", Damage1);
    s.addString("Force0", Force0);
    s.addString("Force1", Force1);
    s.addString("Range0", Range0);
    s.addString("Range1", Range1);
    s.addString("BulletsToReload0", BulletsToReload0);
    s.addString("BulletsToReload1", BulletsToReload1);
    s.addString("BulletsPerClip0", BulletsPerClip0);
    s.addString("BulletsPerClip1", BulletsPerClip1);

    s.addString("LevelMode", LevelMode);
    s.addInt("parkingsCount", parkingsCount);
    s.addInt("deadCount", deadCount);
    s.addInt("customerCount", customerCount);
    s.addInt("servedCustomersCount", servedCustomersCount);
    s.addInt("orderType", orderType);
    s.addInt("starCount", starCount);
    s.addInt("VehicleNumber", VehicleNumber);
    s.addInt("WeaponNumber", WeaponNumber);
    s.addInt("LevelNumber", LevelNumber);
    s.addInt("randomNumber0", randomNumber0);
    s.addInt("randomNumber1", randomNumber1);
    s.addInt("randomNumber2", randomNumber2);
    s.addString("PlayerPrefsLevelsUnLocked", PlayerPrefsLevelsUnLocked);
    s.addString("RateUsPref", RateUsPref);
    s.addInt("LevelCompleteCounter", LevelCompleteCounter);
    s.addBool("isLevelFailed", isLevelFailed);
    s.addBool("isLevelFailedTime", isLevelFailedTime);
    s.addBool("isLevelFailedHealth", isLevelFailedHealth);
    s.addBool("isLevelCompleted", isLevelCompleted);
    s.addBool("isLevelPaused", isLevelPaused);
    s.addBool("isLevelRevivePanel", isLevelRevivePanel);
    s.addBool("isTutorailShowing", isTutorailShowing);
}
