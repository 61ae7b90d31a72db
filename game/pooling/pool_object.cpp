/*
 * Binds a table entry's fields to their asset keys; template and name are required, count and
 * return flag are not.
 */
#include "game/pooling/pool_object.h"

#include "engine/assets/asset_fields.h"
#include "engine/assets/template_field.h"

namespace Vorn::Managers::Pool {

void PoolObject::Describe(engine::AssetFields& f) {
    f.Required("objectTemplate", objectTemplate);
    f.Required("poolName", poolName);
    f.Field("objectCount", objectCount);
    f.Field("goBackOnDisable", goBackOnDisable);
}

}  // namespace Vorn::Managers::Pool
