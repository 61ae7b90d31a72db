/*
 * Builds currency keys and translates switches between bool and their stored numbers.
 */
#include "game/services/pref_keys.h"

#include <fmt/format.h>

#include "engine/prefs/prefs.h"

namespace Vellox::PrefKeys {

std::string CurrencyKey(int32_t id) { return fmt::format("{}{}", kCurrencyPrefix, id); }

// An absent key yields 1 and so reads as on; a stored 2 reads as off.
bool ReadSwitch(std::string_view key) { return IsSwitchOn(engine::Prefs::GetInt(key, kSwitchOn)); }

void WriteSwitch(std::string_view key, bool on) { engine::Prefs::SetInt(key, on ? kSwitchOn : kSwitchOff); }

}  // namespace Vellox::PrefKeys
