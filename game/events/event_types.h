#pragma once
// EventTypes: every game-wide happening the bus carries. Each type always travels with the same kind of
// argument record (or none); the comment on each value names it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/assets/enum_names.h"

enum class EventTypes : int32_t {
    LevelStart = 0,           // IntArgs: the saved level counter
    LevelFail = 1,            // none
    LevelSuccess = 2,         // none
    LevelFinish = 3,          // none
    LevelRestart = 4,         // none
    LoadSceneStart = 5,       // BoolArgs: whether the load follows a finished level
    LoadSceneFinish = 6,      // none
    ProgressChange = 7,       // not used
    VibrationChange = 8,      // BoolArgs: vibration on
    CurrencyEarned = 9,       // CurrencyArgs
    CurrencySpent = 10,       // CurrencyArgs
    BoughtItem = 11,          // not used
    LevelLoaded = 12,         // LevelLoadedArgs
    OnStationary = 13,        // Vector3Args; raised through the fast list only
    OnHoldStart = 14,         // Vector3Args
    OnHoldFinish = 15,        // Vector3Args
    OnPause = 16,             // none
    OnResume = 17,            // none
    OnRestartClick = 18,      // none
    PlayerBoost = 19,         // not used
    PlayerSpeed = 20,         // FloatArgs: the player car's speed
    PlayerPlacement = 21,     // StringArgs: the placement text
    PlayerNosValue = 22,      // FloatArgs: NOS fill, 0 to 1
    PlayerDoubleTap = 23,     // none
    PlayerUsingNos = 24,      // none
    PlayerStopUsingNos = 25,  // none
    StartTutorialOpen = 26,   // none
    NosTutorialOpen = 27,     // none
    NosTutorialClose = 28,    // none
    PlacementUIOpen = 29,     // none
};

// Designer data names event types by their member names.
template <>
struct engine::EnumNames<EventTypes> {
    static constexpr std::array names{
        "LevelStart",      "LevelFail",       "LevelSuccess",    "LevelFinish",        "LevelRestart",
        "LoadSceneStart",  "LoadSceneFinish", "ProgressChange",  "VibrationChange",    "CurrencyEarned",
        "CurrencySpent",   "BoughtItem",      "LevelLoaded",     "OnStationary",       "OnHoldStart",
        "OnHoldFinish",    "OnPause",         "OnResume",        "OnRestartClick",     "PlayerBoost",
        "PlayerSpeed",     "PlayerPlacement", "PlayerNosValue",  "PlayerDoubleTap",    "PlayerUsingNos",
        "PlayerStopUsingNos", "StartTutorialOpen", "NosTutorialOpen", "NosTutorialClose", "PlacementUIOpen",
    };
};

inline constexpr int32_t kEventTypeCount = int32_t(engine::EnumNames<EventTypes>::names.size());
static_assert(kEventTypeCount == int32_t(EventTypes::PlacementUIOpen) + 1);

// The member name ("LevelStart"). A value outside the enumeration is a KeyError.
std::string EventTypeName(EventTypes eventType);
