/*
 * Loads the asset's preference records and routes typed gets and sets to them by ID. Initialize
 * must run first, since until then a get returns whatever the record's cache holds rather than the
 * stored value. Each accessor uses FindRecord to match the ID's name against the list of its type,
 * and the record found does the caching and storing.
 */
#include "game/services/player_prefs_manager.h"

#include "engine/assets/asset_fields.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace Vorn::Managers {

namespace {
// The first record named after the ID (exact, case-sensitive), or nullptr after a warning.
template <class List, class Id>
auto FindRecord(List& list, Id prefID, std::string_view operation) -> decltype(&*list.begin()) {
    const std::string name = PrefIdName(prefID);
    for (auto& record : list) {
        // Points into the vector, so it is good only until the list changes; callers use it at
        // once. With duplicate names, later records are never reached by ID.
        if (record.PrefName == name) return &record;
    }
    engine::Log::Warning("PlayerPrefsManager.{}: no preference record named '{}'", operation, name);
    return nullptr;
}
}  // namespace

void PlayerPrefsManager::Initialize() {
    // A later facade leaves the instance alone but still loads its own records.
    if (!instance) instance = this;
    for (PrefStringData& record : StringPrefs) {
        record.SetString(engine::Prefs::HasKey(record.PrefName)
                             ? engine::Prefs::GetString(record.PrefName, record.DefaultValue)
                             : record.DefaultValue);
    }
    for (PrefFloatData& record : FloatPrefs) {
        record.SetFloat(engine::Prefs::HasKey(record.PrefName)
                            ? engine::Prefs::GetFloat(record.PrefName, record.DefaultValue)
                            : record.DefaultValue);
    }
    // Writing back makes a default permanent. With no key and a DefaultValue of 3, 3 is stored; if
    // the asset later says 5, the key exists and 3 is loaded again.
    for (PrefIntData& record : IntPrefs) {
        record.SetInt(engine::Prefs::HasKey(record.PrefName)
                          ? engine::Prefs::GetInt(record.PrefName, record.DefaultValue)
                          : record.DefaultValue);
    }
}

void PlayerPrefsManager::SetString(PrefStringID prefID, std::string_view val) {
    if (PrefStringData* record = FindRecord(StringPrefs, prefID, "SetString")) record->SetString(val);
}

void PlayerPrefsManager::SetFloat(PrefFloatID prefID, float val) {
    if (PrefFloatData* record = FindRecord(FloatPrefs, prefID, "SetFloat")) record->SetFloat(val);
}

void PlayerPrefsManager::SetInt(PrefIntID prefID, int32_t val) {
    if (PrefIntData* record = FindRecord(IntPrefs, prefID, "SetInt")) record->SetInt(val);
}

std::string PlayerPrefsManager::GetString(PrefStringID prefID) const {
    const PrefStringData* record = FindRecord(StringPrefs, prefID, "GetString");
    // Returns a copy, so the caller's text is unaffected by later sets.
    return record ? record->GetStringValue() : std::string();
}

float PlayerPrefsManager::GetFloat(PrefFloatID prefID) const {
    const PrefFloatData* record = FindRecord(FloatPrefs, prefID, "GetFloat");
    return record ? record->GetFloatValue() : 0.0f;
}

int32_t PlayerPrefsManager::GetInt(PrefIntID prefID) const {
    const PrefIntData* record = FindRecord(IntPrefs, prefID, "GetInt");
    return record ? record->GetIntValue() : 0;
}

void PlayerPrefsManager::Describe(engine::AssetFields& f) {
    f.Field("StringPrefs", StringPrefs);
    f.Field("FloatPrefs", FloatPrefs);
    f.Field("IntPrefs", IntPrefs);
}

}  // namespace Vorn::Managers
