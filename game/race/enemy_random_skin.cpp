/*
 * Activates one randomly chosen bike, switches the others off and dresses the rider.
 */
#include "game/race/enemy_random_skin.h"

#include "engine/core/random.h"
#include "game/core/game_classes_references.h"
#include "game/race/enemy_ai_system.h"

void EnemyRandomSkin::Initialize() {
    const int chosen = engine::Random::Range(0, static_cast<int>(bikes.size()));
    for (int i = 0; i < static_cast<int>(bikes.size()); ++i) {
        if (engine::GameObject* bike = bikes[static_cast<size_t>(i)].Get()) bike->SetActive(i == chosen);
    }
    engine::MeshRenderer& rider = characterSkinnedMeshRenderer.Checked();
    EnemyAISystem& system = GameClassesReferences::Instance.Checked().EnemyAISystem.Checked();
    // Each call advances the system's cursor, so call once per opponent, after
    // EnemyAISystem::Initialize, which redraws both cursors.
    rider.SetMaterial(0, system.GetBodyMaterial());
    rider.SetMaterial(1, system.GetHeadMaterial());
}
