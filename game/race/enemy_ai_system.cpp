/*
 * Gathers the level's opponents and deals body and head materials round-robin from two separate
 * cursors.
 */
#include "game/race/enemy_ai_system.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/race/driver_info.h"
#include "game/race/race_field.h"

namespace {

engine::MaterialRef Next(const std::vector<engine::MaterialRef>& materials, int32_t& index,
                         const char* list) {
    // Checked before the modulo below, which would otherwise divide by zero.
    if (materials.empty())
        throw engine::IndexError(std::string("the opponents' ") + list + " material list is empty");
    // Advances before reading: with 3 materials and the index at 1, the calls return entries 2, 0,
    // 1.
    index = (index + 1) % static_cast<int32_t>(materials.size());
    return materials[static_cast<size_t>(index)];
}

}  // namespace

void EnemyAISystem::Initialize() {
    // Comes before the search, so that the collected list reflects the field as Apply leaves it.
    RaceField::Apply(*this);
    std::vector<DriverInfo*> found = GetComponentsInChildren<DriverInfo>();
    EnemyDriverInfos.assign(found.begin(), found.end());
    bodyMaterialIndex = engine::Random::Range(0, static_cast<int>(enemyBodyMaterials.size()));
    headMaterialIndex = engine::Random::Range(0, static_cast<int>(enemyHeadMaterials.size()));
}

engine::MaterialRef EnemyAISystem::GetBodyMaterial() {
    return Next(enemyBodyMaterials, bodyMaterialIndex, "body");
}

engine::MaterialRef EnemyAISystem::GetHeadMaterial() {
    return Next(enemyHeadMaterials, headMaterialIndex, "head");
}
