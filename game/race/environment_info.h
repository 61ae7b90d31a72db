#pragma once
#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/material.h"

// The skies later levels choose from.
class EnvironmentInfo : public engine::DataAsset {
    VELLOX_DATA_ASSET(EnvironmentInfo)
public:
    struct Sky {
        engine::Color top;
        engine::Color bottom;
        void Describe(engine::AssetFields& f);
    };
    std::vector<Sky> skies;
    // Made from `skies` once the asset is read.
    std::vector<engine::MaterialRef> SkyboxMaterials;

    void Describe(engine::AssetFields& f) override;
    void OnLoaded() override;
};
