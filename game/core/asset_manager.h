#pragma once
// AssetManager: designer-set assets looked up by a text key. The game looks up the template "CurrencyUI".
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/template_field.h"
#include "engine/core/templates.h"

namespace Vorn::Data {

template <class T>
struct DictionaryData {
    std::string key;
    T value{};

    void Describe(engine::AssetFields& f) {
        f.Required("key", key);
        f.Field("value", value);
    }
    void Dispose() {}
};

}  // namespace Vorn::Data

namespace Vorn::Managers {

class AssetManager : public engine::DataAsset {
    VELLOX_DATA_ASSET(AssetManager)
public:
    // Sprites, materials and textures join with the canvas and the renderer.
    std::vector<Vorn::Data::DictionaryData<engine::Template>> templateData;
    std::map<std::string, engine::Template, std::less<>> templateObjects;

    void Describe(engine::AssetFields& f) override { f.Field("templateData", templateData); }

    // Fills the lookup tables; a key given twice fails with a KeyError at that key.
    void Initialize();
    // None when the key is absent.
    engine::Template GetTemplate(std::string_view key) const;
};

class ShopManager : public engine::DataAsset {
    VELLOX_DATA_ASSET(ShopManager)
public:
    void Describe(engine::AssetFields&) override {}
};

}  // namespace Vorn::Managers
