#pragma once
// Animation clips: linear keyframe tracks of a child's local position, Euler angles or scale.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/types.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationTrack {
    std::string path{};  // child path from the animator's object: "" = itself, "A/B" nested
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<std::pair<float, Vec3>> keys{};  // (time, value), ascending times; linear between them

    // Ends hold; a track without keys gives zero.
    Vec3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name{};
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks{};
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
