/*
 * Leaves the key unread and holds no state, so a caller that assigns the result back to the
 * variable it passed in keeps its value unchanged.
 */
#include "game/services/remote_config_manager.h"

namespace Vorn::Utility {

int32_t RemoteConfigManager::GetIntConfig(std::string_view, int32_t defaultValue) const {
    return defaultValue;
}

float RemoteConfigManager::GetFloatConfig(std::string_view, float defaultValue) const { return defaultValue; }

bool RemoteConfigManager::GetBoolConfig(std::string_view, bool defaultValue) const { return defaultValue; }

// The result aliases the caller's vector: a write through it changes the default, and it dangles
// once that vector is gone.
std::vector<int32_t>& RemoteConfigManager::GetIntArrayConfig(std::string_view,
                                                             std::vector<int32_t>& defaultValue) const {
    return defaultValue;
}

std::vector<float>& RemoteConfigManager::GetFloatArrayConfig(std::string_view,
                                                             std::vector<float>& defaultValue) const {
    return defaultValue;
}

}  // namespace Vorn::Utility
