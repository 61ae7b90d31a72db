#pragma once
// ScriptablePooling: the designers' pool table. Entry i is the kind with PoolID value i, so entries
// follow the enumeration's order.
#include <vector>

#include "engine/assets/data_asset.h"
#include "game/pooling/pool_object.h"

namespace Vorn::Managers::Pool {

class ScriptablePooling : public engine::DataAsset {
    VELLOX_DATA_ASSET(ScriptablePooling)
public:
    std::vector<PoolObject> poolObjects;

    void Describe(engine::AssetFields& f) override;
};

}  // namespace Vorn::Managers::Pool
