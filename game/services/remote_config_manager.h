#pragma once
// RemoteConfigManager: where a remote-configuration service would answer lookups by key. No service is
// connected, so every lookup answers the caller's default; the arrays come back as the very object
// passed in, as a service that has no value for the key would hand them back.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Vorn::Utility {

class RemoteConfigManager {
public:
    int32_t GetIntConfig(std::string_view key, int32_t defaultValue) const;
    float GetFloatConfig(std::string_view key, float defaultValue) const;
    bool GetBoolConfig(std::string_view key, bool defaultValue) const;
    std::vector<int32_t>& GetIntArrayConfig(std::string_view key, std::vector<int32_t>& defaultValue) const;
    std::vector<float>& GetFloatArrayConfig(std::string_view key, std::vector<float>& defaultValue) const;
};

}  // namespace Vorn::Utility
