#pragma once
// The engine's value types. World Y is up; local +Z is forward, +X right, +Y up; a positive turn
// about up turns forward toward right. Rotations are unit quaternions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

}  // namespace engine
