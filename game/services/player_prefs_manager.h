#pragma once
// PlayerPrefsManager: a typed facade over the preference store, edited by designers as a data asset.
// It lists named records of three value types; Initialize loads each record from the store (or from
// its default, writing it back either way), after which gets and sets by ID go through the records'
// write-through cache.
//
// An ID with no record of its name logs a warning naming the ID; its get gives 0, 0.0 or the empty
// text, and its set writes nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/ref.h"
#include "game/services/pref_data.h"
#include "game/services/pref_ids.h"

namespace Vorn::Managers {

class PlayerPrefsManager : public engine::DataAsset {
    VELLOX_DATA_ASSET(PlayerPrefsManager)
public:
    std::vector<PrefStringData> StringPrefs;
    std::vector<PrefFloatData> FloatPrefs;
    std::vector<PrefIntData> IntPrefs;

    // The facade initialised first, while it exists; nullptr until then.
    static PlayerPrefsManager* Instance() { return instance.Get(); }

    // Loads every record, strings first, then floats, then ints, each list in order. A key that holds
    // a value of another type loads as the record's default.
    void Initialize();

    void SetString(PrefStringID prefID, std::string_view val);
    void SetFloat(PrefFloatID prefID, float val);
    void SetInt(PrefIntID prefID, int32_t val);
    std::string GetString(PrefStringID prefID) const;
    float GetFloat(PrefFloatID prefID) const;
    int32_t GetInt(PrefIntID prefID) const;

    void Describe(engine::AssetFields& f) override;

private:
    static inline engine::Ref<PlayerPrefsManager> instance;
};

}  // namespace Vorn::Managers
