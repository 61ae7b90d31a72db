#include "game/services/pref_data.h"

#include "engine/assets/asset_fields.h"
#include "engine/prefs/prefs.h"

namespace Vorn::Managers {

// The cache is written before the store, so that a store that refuses a write (and throws) still
// leaves the value readable for the rest of the run.

void PrefIntData::SetInt(int32_t value) {
    _val = value;
    engine::Prefs::SetInt(PrefName, _val);
}

void PrefIntData::Describe(engine::AssetFields& f) {
    f.Required("PrefName", PrefName);
    f.Field("DefaultValue", DefaultValue);
    f.Field("_val", _val);
}

void PrefFloatData::SetFloat(float value) {
    _val = value;
    engine::Prefs::SetFloat(PrefName, _val);
}

void PrefFloatData::Describe(engine::AssetFields& f) {
    f.Required("PrefName", PrefName);
    f.Field("DefaultValue", DefaultValue);
    f.Field("_val", _val);
}

void PrefStringData::SetString(std::string_view value) {
    _val = value;
    engine::Prefs::SetString(PrefName, _val);
}

void PrefStringData::Describe(engine::AssetFields& f) {
    f.Required("PrefName", PrefName);
    f.Field("DefaultValue", DefaultValue);
    f.Field("_val", _val);
}

}  // namespace Vorn::Managers
