/*
 * Samples a keyframe track by scanning for the first key at or after the given time.
 */
#include "engine/anim/animation_clip.h"

namespace engine {

Vec3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return Vec3(0.0f);
    if (time <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (time <= t1) {
            const auto& [t0, v0] = keys[i - 1];
            const float span = t1 - t0;
            // Between keys at 1 s and 3 s, time 1.5 gives u = 0.25.
            const float u = span > 0.0f ? (time - t0) / span : 1.0f;
            return v0 + (v1 - v0) * u;
        }
    }
    return keys.back().second;
}

}  // namespace engine
