#pragma once
// EnemyRandomSkin: gives an opponent one of its alternative vehicle models at random, and its rider the
// next body and head materials of the opponents' system.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/initializable.h"

class EnemyRandomSkin : public engine::Behaviour, public IInitializable {
public:
    std::vector<engine::Ref<engine::GameObject>> bikes;
    // Material slot 0 is the rider's body, slot 1 its head.
    engine::Ref<engine::MeshRenderer> characterSkinnedMeshRenderer;

    void Initialize() override;
};
