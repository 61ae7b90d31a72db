/*
 * Derives the base lookup key from the asset path on load, and on a refresh overwrites the value
 * with the registry's answer, passing the current value as the default.
 */
#include "game/services/scriptable_variable.h"

#include "engine/assets/asset_fields.h"
#include "game/core/main_manager.h"
#include "game/services/remote_config_manager.h"

namespace {

const Vorn::Utility::RemoteConfigManager& RemoteConfig() {
    return Vorn::Managers::MainManager::Instance()->RemoteConfigManager();
}

}  // namespace

void ScriptableVariable::OnLoaded() {
    const std::string& path = DataAsset::name();
    // With no slash in the path, find_last_of gives npos and npos + 1 wraps to 0, so the whole
    // path becomes the key.
    ScriptableVariable::name = path.substr(path.find_last_of('/') + 1);
}

void BoolVariable::GetFromRemote() { value = RemoteConfig().GetBoolConfig(ScriptableVariable::name, value); }

void BoolVariable::Describe(engine::AssetFields& f) { f.Field("value", value); }

void FloatVariable::GetFromRemote() {
    value = RemoteConfig().GetFloatConfig(ScriptableVariable::name, value);
}

void FloatVariable::Describe(engine::AssetFields& f) { f.Field("value", value); }

// Unqualified, name is IntVariable's own member, which hides the one OnLoaded fills.
void IntVariable::GetFromRemote() { value = RemoteConfig().GetIntConfig(name, value); }

void IntVariable::Describe(engine::AssetFields& f) {
    f.Field("name", name);
    f.Field("value", value);
}
