/*
 * Turns a key's stretch and centre marks into a weight and into the four percents where a path
 * puts rows, both from the same clamped marks.
 */
#include "engine/spline/path_color_key.h"

#include <algorithm>

#include "engine/core/math/mathf.h"

namespace engine {

namespace {

// Marks out of order collapse onto the start: 0.7 and 0.4 become 0.7 and 0.7.
void CenterMarks(const PathColorKey& key, float& start, float& end) {
    start = Mathf::Clamp01(key.centerStart);
    end = Mathf::Clamp(key.centerEnd, start, 1.0f);
}

}  // namespace

float PathColorKey::WeightAt(double percent) const {
    if (!(to > from) || percent < from || percent > to) return 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    CenterMarks(*this, start, end);
    const float t = static_cast<float>((percent - from) / (to - from));
    float ramp = 1.0f;
    // t lies in 0..1, so t < start means start > 0 and t > end means end < 1: neither division is
    // by zero.
    if (t < start) {
        ramp = t / start;
    } else if (t > end) {
        ramp = (1.0f - t) / (1.0f - end);
    }
    return Mathf::Clamp01(interpolation.Evaluate(ramp));
}

void PathColorKey::Edges(double out[4]) const {
    float start = 0.0f;
    float end = 0.0f;
    CenterMarks(*this, start, end);
    out[0] = from;
    out[1] = from + (to - from) * start;
    out[2] = from + (to - from) * end;
    out[3] = to;
}

}  // namespace engine
