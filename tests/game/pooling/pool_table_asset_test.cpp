// The shipped pool table: its entries must follow the kinds' order and names, or the boot would file
// copies under the wrong kind and on-demand creation would not find them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "game/content/content.h"
#include "game/pooling/pool_ids.h"
#include "game/pooling/scriptable_pooling.h"

namespace {

TEST(PoolTableAsset, ListsEveryKindInOrderUnderItsOwnNameAndTemplate) {
    game::content::RegisterPoolTemplates();
    engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
    auto& table = engine::Assets::Load<Vorn::Managers::Pool::ScriptablePooling>("managers/ScriptablePooling");
    ASSERT_EQ(table.poolObjects.size(), static_cast<size_t>(kPoolIdCount));
    for (int32_t i = 0; i < kPoolIdCount; ++i) {
        const auto& kind = table.poolObjects[static_cast<size_t>(i)];
        const std::string name(PoolIdName(static_cast<PoolID>(i)));
        EXPECT_EQ(kind.poolName, name);
        ASSERT_TRUE(kind.objectTemplate) << name;
        EXPECT_EQ(kind.objectTemplate.name(), name);
        EXPECT_GT(kind.objectCount, 0) << name;
    }
    engine::Assets::Install(nullptr);
}

}  // namespace
