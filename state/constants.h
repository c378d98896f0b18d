#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace engine {
class StateRegistry;
}

// What every screen of one run shares: the chosen mode and level, the shop's
// weapon, the counters and flags of the level in play, and the names of the
// stored-settings keys. Nothing here is saved; it lives as long as the process.
// A component only so that a scene may carry it; it holds no data of its own.
class Constants : public engine::Component {
public:
    // Stored-settings key names.
    static std::string Gold;
    static std::string Diamond;
    static std::string Cash;
    static std::string Gem;
    static std::string Points;
    static std::string Ammo;
    static std::string Ammo0;
    static std::string Ammo1;
    static std::string MaxAmmo0;
    static std::string MaxAmmo1;
    static std::string Damage0;
    static std::string Damage1;
    static std::string Force0;
    static std::string Force1;
    static std::string Range0;
    static std::string Range1;
    static std::string BulletsToReload0;
    static std::string BulletsToReload1;
    static std::string BulletsPerClip0;
    static std::string BulletsPerClip1;
    // Set to 1 when the shop's weapon of that number is bought; absent: not owned.
    static std::string WeaponOwned0;
    static std::string WeaponOwned1;
    static std::string WeaponOwned2;
    // 1: music and effects play, 0: silent; absent: on.
    static std::string SoundPref;

    // State of the run.
    static std::string LevelMode;  // "FreeMode" or "ChallengeMode"
    static int32_t parkingsCount;
    static int32_t deadCount;
    static int32_t customerCount;
    static int32_t servedCustomersCount;
    static int32_t orderType;
    static int32_t starCount;
    static int32_t VehicleNumber;
    static int32_t WeaponNumber;
    static int32_t LevelNumber;
    static int32_t randomNumber0;
    static int32_t randomNumber1;
    static int32_t randomNumber2;
    static std::string PlayerPrefsLevelsUnLocked;
    static std::string RateUsPref;
    static int32_t LevelCompleteCounter;
    static bool isLevelFailed;
    static bool isLevelFailedTime;
    static bool isLevelFailedHealth;
    static bool isLevelCompleted;
    static bool isLevelPaused;
    static bool isLevelRevivePanel;
    static bool isTutorailShowing;

    // Makes every member reachable by name from scenario scripts (`state set LevelMode FreeMode`)
    // and --state; main calls it with the run's registry.
    static void registerState(engine::StateRegistry& state);

    static void describe(engine::Describe<Constants>&) {}
};
