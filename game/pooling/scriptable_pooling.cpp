/*
 * Ties the pool table's list of kinds to the asset key poolObjects.
 */
#include "game/pooling/scriptable_pooling.h"

#include "engine/assets/asset_fields.h"

namespace Vorn::Managers::Pool {

void ScriptablePooling::Describe(engine::AssetFields& f) { f.Field("poolObjects", poolObjects); }

}  // namespace Vorn::Managers::Pool
