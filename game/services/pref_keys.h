#pragma once
// Every key the game keeps in the preference store, with the value a reader uses while the key is
// absent. The parts that own a key read and write it directly through engine::Prefs with these names.
//
//   "Level"          int   races finished in the first three places       absent: 0
//   "LevelList"      text  the level order as JSON                         absent: the order is built anew
//   "Chapter"        int   current chapter on the chapter map              absent: 0
//   "ChapterLevel"   int   current level within that chapter               absent: 0
//   "Currency<id>"   int   balance of a currency ("Currency0", ...)        absent: 0
//   "SoundFxState"   int   switch: sound effects                           absent: on (1)
//   "MusicState"     int   switch: music                                   absent: on (1)
//   "VibrationState" int   switch: haptic feedback                         absent: on (1)
//   "PayoutOwed<id>" int   what the last race still owes of a currency     absent: 0 (game/currency/payout_ledger.h)
//   "GarageModel", "GaragePaint" (and "<name><i>")  the garage's choice and items bought (game/currency/garage.h)
//
// The records of a PlayerPrefsManager add keys of their own, named by the designers.
#include <cstdint>
#include <string>
#include <string_view>

namespace Vellox::PrefKeys {

inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kLevelList = "LevelList";
inline constexpr std::string_view kChapter = "Chapter";
inline constexpr std::string_view kChapterLevel = "ChapterLevel";
// Followed by the currency id in decimal digits, with no separator: see CurrencyKey.
inline constexpr std::string_view kCurrencyPrefix = "Currency";
inline constexpr std::string_view kSoundFxState = "SoundFxState";
inline constexpr std::string_view kMusicState = "MusicState";
inline constexpr std::string_view kVibrationState = "VibrationState";

inline constexpr int32_t kLevelDefault = 0;
inline constexpr int32_t kChapterDefault = 0;
inline constexpr int32_t kChapterLevelDefault = 0;
inline constexpr int32_t kCurrencyDefault = 0;

// The settings switches store 1 for on and 0 for off; an absent switch is on.
inline constexpr int32_t kSwitchOn = 1;
inline constexpr int32_t kSwitchOff = 0;
inline constexpr int32_t kSoundFxStateDefault = kSwitchOn;
inline constexpr int32_t kMusicStateDefault = kSwitchOn;
inline constexpr int32_t kVibrationStateDefault = kSwitchOn;

// "Currency12" for currency 12.
std::string CurrencyKey(int32_t id);

// A switch reads as on only when it holds exactly 1; any other number is off.
constexpr bool IsSwitchOn(int32_t stored) { return stored == kSwitchOn; }
// Reads a switch from the installed store; an absent key is on.
bool ReadSwitch(std::string_view key);
void WriteSwitch(std::string_view key, bool on);

}  // namespace Vellox::PrefKeys
