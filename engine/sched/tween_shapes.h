#pragma once
// Values with a shape of their own: a punch that swings around the start and settles back on it, and
// a jump that travels to its end along arcs.
#include <functional>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/sched/tween_value.h"

namespace engine::detail {

using Vec3Getter = std::function<Vec3()>;
using Vec3Setter = std::function<void(const Vec3&)>;

// Swings to start + punch, back past the start by up to `elasticity` of the swing, and so on, each
// swing smaller and longer than the one before, ending exactly on the start. The ease shapes every
// swing.
class PunchValue final : public TweenValue {
public:
    PunchValue(Vec3Getter getter, Vec3Setter setter, Vec3 punch, float duration, int vibrato,
               float elasticity);

    void Capture(bool relative) override;
    void CaptureFrom(bool relative) override;  // a punch always starts where the value is
    void Apply(float t, const EaseSettings& ease, int64_t loops) override;
    bool HasOffsets() const override { return false; }

    const std::vector<Vec3>& swings() const { return swings_; }

private:
    Vec3Getter getter_;
    Vec3Setter setter_;
    Vec3 start_{0.0f};
    std::vector<Vec3> swings_;  // offsets from the start; the last is zero
    std::vector<float> ends_;   // where each swing ends, 0..1
};

// Moves from the start to the end while rising `power` above the straight line and falling back,
// `jumps` times. The ease applies to the whole way.
class JumpValue final : public TweenValue {
public:
    JumpValue(Vec3Getter getter, Vec3Setter setter, Vec3 end, float power, int jumps);

    void Capture(bool relative) override;
    void CaptureFrom(bool relative) override;
    void Apply(float t, const EaseSettings& ease, int64_t loops) override;
    bool HasOffsets() const override { return true; }

private:
    Vec3Getter getter_;
    Vec3Setter setter_;
    Vec3 given_;
    Vec3 start_{0.0f};
    Vec3 end_{0.0f};
    float power_;
    int jumps_;
};

}  // namespace engine::detail
