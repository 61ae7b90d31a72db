#pragma once
// PoolObject: one kind of the pool table: the template its copies are made from, how many are made at
// boot, and whether a copy goes back to its queue on its own when it is deactivated.
#include <cstdint>
#include <string>

#include "engine/core/templates.h"

namespace engine {
class AssetFields;
}

namespace Vorn::Managers::Pool {

class PoolObject {
public:
    // Its root carries a PoolElement.
    engine::Template objectTemplate;
    // The member name of the kind's PoolID; copies made on demand are found by it.
    std::string poolName;
    int32_t objectCount = 0;
    bool goBackOnDisable = false;

    void Describe(engine::AssetFields& f);
};

}  // namespace Vorn::Managers::Pool
