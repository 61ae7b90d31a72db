#pragma once
// AIComponentInfo: an opponent's parts, as its driver reaches them.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

class AIDriveData;
class CharacterAnimatorsController;
class AIMoveController;

class AIComponentInfo : public engine::Behaviour {
public:
    ::AIDriveData* AIDriveData = nullptr;  // owned by the asset database
    engine::Ref<::CharacterAnimatorsController> CharacterAnimatorsController;
    engine::Ref<engine::Rigidbody> CharacterRigidbody;
    engine::Ref<::AIMoveController> AIMoveController;
    engine::Ref<engine::Transform> AITransform;
};
