#pragma once
// Shared variables kept in data assets: each holds one named value that any number of scene objects
// can reference, and refreshes it from the remote configuration under its name. The refresh writes
// the asset object in memory only; nothing is persisted.
//
// The base `name` is the asset's own name, its file name ("MaxOpponents" for
// "variables/MaxOpponents"). An IntVariable carries a second `name` of its own, read from its file,
// and looks up that one.
#include <cstdint>
#include <string>

#include "engine/assets/data_asset.h"

class ScriptableVariable : public engine::DataAsset {
    VELLOX_DATA_ASSET(ScriptableVariable)
public:
    // The remote-configuration key. It hides DataAsset::name(), the path the asset was loaded by.
    std::string name;

    // The base has no value to refresh.
    virtual void GetFromRemote() {}

    void Describe(engine::AssetFields&) override {}
    void OnLoaded() override;
};

class BoolVariable : public ScriptableVariable {
    VELLOX_DATA_ASSET(BoolVariable)
public:
    bool value = false;

    void GetFromRemote() override;
    void Describe(engine::AssetFields& f) override;
};

class FloatVariable : public ScriptableVariable {
    VELLOX_DATA_ASSET(FloatVariable)
public:
    float value = 0.0f;

    void GetFromRemote() override;
    void Describe(engine::AssetFields& f) override;
};

class IntVariable : public ScriptableVariable {
    VELLOX_DATA_ASSET(IntVariable)
public:
    // Its own key, beside the base one.
    std::string name;
    int32_t value = 0;

    void GetFromRemote() override;
    void Describe(engine::AssetFields& f) override;
};
