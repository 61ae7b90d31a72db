/*
 * Turns the colour pairs read from the asset into sky materials, one per pair and in the same
 * order.
 */
#include "game/race/environment_info.h"

#include <string>

void EnvironmentInfo::Sky::Describe(engine::AssetFields& f) {
    f.Required("top", top);
    f.Required("bottom", bottom);
}

void EnvironmentInfo::Describe(engine::AssetFields& f) { f.Required("skies", skies); }

void EnvironmentInfo::OnLoaded() {
    // Keeps a repeated load from appending duplicates.
    SkyboxMaterials.clear();
    for (size_t i = 0; i < skies.size(); ++i) {
        auto material = std::make_shared<engine::Material>("Sky" + std::to_string(i), skies[i].top);
        material->shading = engine::ShadingModel::Sky;
        // EnvironmentController reads these two colours back by name to light the scene.
        material->SetColor("_TopColor", skies[i].top);
        material->SetColor("_BottomColor", skies[i].bottom);
        SkyboxMaterials.push_back(std::move(material));
    }
}
