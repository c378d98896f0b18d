#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace engine {
class StateRegistry;
}

// Every member of Constants once, as (type, name, value at the start of a
// run); the name is also the member's name in scripts. The class, its
// definitions, the scripts' registry and its test are made from this list.
#define TATTOO_CONSTANTS(X)                                                            \
    /* Stored-settings key names. */                                                   \
    X(std::string, Gold, "Gold")                                                       \
    X(std::string, Diamond, "Diamond")                                                 \
    X(std::string, Cash, "Cash")                                                       \
    X(std::string, Gem, "Gem")                                                         \
    X(std::string, Points, "Points")                                                   \
    X(std::string, Ammo, "Ammo")                                                       \
    X(std::string, Ammo0, "Ammo0")                                                     \
    X(std::string, Ammo1, "Ammo1")                                                     \
    X(std::string, MaxAmmo0, "MaxAmmo0")                                               \
    X(std::string, MaxAmmo1, "MaxAmmo1")                                               \
    X(std::string, Damage0, "Damage0")                                                 \
    X(std::string, Damage1, "Damage1")                                                 \
    X(std::string, Force0, "Force0")                                                   \
    X(std::string, Force1, "Force1")                                                   \
    X(std::string, Range0, "Range0")                                                   \
    X(std::string, Range1, "Range1")                                                   \
    X(std::string, BulletsToReload0, "BulletsToReload0")                               \
    X(std::string, BulletsToReload1, "BulletsToReload1")                               \
    X(std::string, BulletsPerClip0, "BulletsPerClip0")                                 \
    X(std::string, BulletsPerClip1, "BulletsPerClip1")                                 \
    /* Set to 1 when the shop's weapon of that number is bought; absent: not owned. */ \
    X(std::string, WeaponOwned0, "WeaponOwned0")                                       \
    X(std::string, WeaponOwned1, "WeaponOwned1")                                       \
    X(std::string, WeaponOwned2, "WeaponOwned2")                                       \
    /* The bought machine the player inks with (0 to 2); absent: the studio's own. */  \
    X(std::string, MachineInUse, "MachineInUse")                                       \
    /* 1: music and effects play, 0: silent; absent: on. */                            \
    X(std::string, SoundPref, "Sound")                                                 \
    /* State of the run. LevelMode: "FreeMode" or "ChallengeMode". */                  \
    X(std::string, LevelMode, "ChallengeMode")                                         \
    X(int32_t, parkingsCount, 0)                                                       \
    X(int32_t, deadCount, 0)                                                           \
    X(int32_t, customerCount, 0)                                                       \
    X(int32_t, servedCustomersCount, 0)                                                \
    X(int32_t, orderType, 0)                                                           \
    X(int32_t, starCount, 3)                                                           \
    X(int32_t, VehicleNumber, 0)                                                       \
    X(int32_t, WeaponNumber, 0)                                                        \
    X(int32_t, LevelNumber, 1)                                                         \
    X(int32_t, randomNumber0, 0)                                                       \
    X(int32_t, randomNumber1, 0)                                                       \
    X(int32_t, randomNumber2, 0)                                                       \
    X(std::string, PlayerPrefsLevelsUnLocked, "Levels")                                \
    X(std::string, RateUsPref, "RateUs")                                               \
    X(int32_t, LevelCompleteCounter, 0)                                                \
    X(bool, isLevelFailed, false)                                                      \
    X(bool, isLevelFailedTime, false)                                                  \
    X(bool, isLevelFailedHealth, false)                                                \
    X(bool, isLevelCompleted, false)                                                   \
    X(bool, isLevelPaused, false)                                                      \
    X(bool, isLevelRevivePanel, false)                                                 \
    X(bool, isTutorailShowing, false)

// What every screen of one run shares: the chosen mode and level, the shop's
// weapon, the counters and flags of the level in play, and the names of the
// stored-settings keys. Nothing here is saved; it lives as long as the process.
// A component only so that a scene may carry it; it holds no data of its own.
class Constants : public engine::Component {
public:
#define TATTOO_DECLARE_CONSTANT(type, name, initial) static type name;
    TATTOO_CONSTANTS(TATTOO_DECLARE_CONSTANT)
#undef TATTOO_DECLARE_CONSTANT

    // Makes every member reachable by name from scenario scripts (`state set LevelMode FreeMode`)
    // and --state; main calls it with the run's registry.
    static void registerState(engine::StateRegistry& state);

    static void describe(engine::Describe<Constants>&) {}
};
