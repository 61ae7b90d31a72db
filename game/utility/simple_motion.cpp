#include "game/utility/simple_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/sched/observable.h"

namespace Vorn::Utility {

void SimpleRotator::Update() {
    transform().Rotate(rotationSpeed * engine::Time::deltaTime(), engine::Space::Self);
}

}  // namespace Vorn::Utility

namespace {

float Weight(const engine::AnimationCurve& ease, double phase) {
    return std::clamp(ease.Evaluate(static_cast<float>(std::clamp(phase, 0.0, 1.0))), 0.0f, 1.0f);
}

}  // namespace

engine::Quat RotateAnimation::RotationAt(double gameTime) const {
    const double loops = (gameTime + offset) * speed;
    const float w = Weight(ease, loops - std::floor(loops));
    return engine::Quaternion::Euler(from + (to - from) * w);
}

void RotateAnimation::OnEnable() {
    // Ends with the next disable; the next enable starts it again.
    updater = engine::Observable::EveryUpdate([this] { Apply(); }).AddTo(*this);
}

void RotateAnimation::Apply() { transform().SetLocalRotation(RotationAt(engine::Time::timeAsDouble())); }

engine::Vec3 SineMoveAnimation::PositionAt(double gameTime) const {
    const double r = std::clamp(std::fmod(gameTime * speed, 2.0), 0.0, 2.0);
    const double pingPong = 1.0 - std::abs(r - 1.0);
    return startPos + (endPos - startPos) * Weight(ease, pingPong);
}

void SineMoveAnimation::Start() {
    // Once only: the first disable ends it for good, and enabling the object later does not bring it back.
    updater = engine::Observable::EveryUpdate([this] { Apply(); }).AddTo(*this);
}

void SineMoveAnimation::Apply() { transform().SetLocalPosition(PositionAt(engine::Time::timeAsDouble())); }
