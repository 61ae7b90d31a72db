#pragma once
// EnemyAISystem: the parent of every opponent of a level. It lists their race states for the balancing
// system and hands out body and head materials in turn, so that neighbouring opponents look different.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "game/core/initializable.h"

class DriverInfo;

class EnemyAISystem : public engine::Behaviour, public IInitializable {
public:
    std::vector<engine::Ref<DriverInfo>> EnemyDriverInfos;
    std::vector<engine::MaterialRef> enemyBodyMaterials;
    std::vector<engine::MaterialRef> enemyHeadMaterials;

    // Brings the field to the size a run chose (race_field.h), collects the opponents' DriverInfos in
    // hierarchy order and picks random start positions in the two material lists.
    void Initialize() override;
    // The material after the last one handed out (wrapping round); IndexError for an empty list.
    engine::MaterialRef GetBodyMaterial();
    engine::MaterialRef GetHeadMaterial();

    int32_t BodyMaterialIndex() const { return bodyMaterialIndex; }
    int32_t HeadMaterialIndex() const { return headMaterialIndex; }
    // Sets the start positions, as Initialize draws them.
    void SetMaterialIndices(int32_t body, int32_t head) {
        bodyMaterialIndex = body;
        headMaterialIndex = head;
    }

private:
    int32_t bodyMaterialIndex = 0;
    int32_t headMaterialIndex = 0;
};
