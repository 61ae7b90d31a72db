/*
 * Turns control points into one cubic polynomial per segment and blends sizes and colours along
 * the same parameter. Prepare gathers the four points around each segment and stores the
 * coefficients that position and derivative evaluation read. Attributes gathers its values on each
 * call, but it finds its segment by the number of stored cubics, so it too needs Prepare first.
 */
#include "engine/spline/spline_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Weights {
    float w[4];
};

Weights PositionWeights(SplineType type, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    if (type == SplineType::CatmullRom) {
        return {{0.5f * (-t + 2.0f * t2 - t3), 0.5f * (2.0f - 5.0f * t2 + 3.0f * t3),
                 0.5f * (t + 4.0f * t2 - 3.0f * t3), 0.5f * (t3 - t2)}};
    }
    const float s = 1.0f - t;
    return {{s * s * s / 6.0f, (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f,
             (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f, t3 / 6.0f}};
}

// Puts the missing neighbour as far outside the end as the inner point lies inside: end 10 and
// inner 14 give 6, and the B-spline start (6 + 4 * 10 + 14) / 6 is again 10.
template <class T>
T Mirror(const T& end, const T& inner) {
    return end * 2.0f - inner;
}

template <class T>
T Weigh(const Weights& w, const T p[4]) {
    return p[0] * w.w[0] + p[1] * w.w[1] + p[2] * w.w[2] + p[3] * w.w[3];
}

}  // namespace

void SplineCurve::Prepare() {
    const int segments = segmentCount();
    cubics_.resize(static_cast<size_t>(segments));
    for (int j = 0; j < segments; ++j) {
        Vec3 p[4];
        Gather(positions, j, p);
        Cubic& c = cubics_[static_cast<size_t>(j)];
        // The weights of PositionWeights multiplied out by powers of t; the two must change
        // together.
        if (type == SplineType::CatmullRom) {
            c.c0 = p[1];
            c.c1 = 0.5f * (p[2] - p[0]);
            c.c2 = 0.5f * (2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3]);
            c.c3 = 0.5f * (3.0f * (p[1] - p[2]) + p[3] - p[0]);
        } else {
            c.c0 = (p[0] + 4.0f * p[1] + p[2]) / 6.0f;
            c.c1 = 0.5f * (p[2] - p[0]);
            c.c2 = 0.5f * (p[0] - 2.0f * p[1] + p[2]);
            c.c3 = (3.0f * (p[1] - p[2]) + p[3] - p[0]) / 6.0f;
        }
    }
}

int SplineCurve::segmentCount() const {
    const int n = pointCount();
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

template <class T>
void SplineCurve::Gather(const std::vector<T>& values, int segment, T out[4]) const {
    const int n = pointCount();
    for (int k = 0; k < 4; ++k) {
        int i = segment - 1 + k;
        if (closed) {
            // The remainder of a negative number is negative in C++, so n is added first: with
            // four points, segment 0 takes points 3, 0, 1, 2.
            out[k] = values[static_cast<size_t>((i + n) % n)];
        } else if (i < 0) {
            out[k] = Mirror(values[0], values[1]);
        } else if (i >= n) {
            out[k] = Mirror(values[static_cast<size_t>(n - 1)], values[static_cast<size_t>(n - 2)]);
        } else {
            out[k] = values[static_cast<size_t>(i)];
        }
    }
}

void SplineCurve::Attributes(double u, float& size, Color& color) const {
    const Span span = Locate(u);
    if (type == SplineType::CatmullRom) {
        const size_t a = static_cast<size_t>(span.segment);
        // The remainder matters on the last segment of a closed curve, which ends at point 0.
        const size_t b = static_cast<size_t>((span.segment + 1) % pointCount());
        size = sizes[a] + (sizes[b] - sizes[a]) * span.t;
        color = Color::LerpUnclamped(colors[a], colors[b], span.t);
        return;
    }
    const Weights w = PositionWeights(type, span.t);
    float s[4];
    Color c[4];
    Gather(sizes, span.segment, s);
    Gather(colors, span.segment, c);
    size = Weigh(w, s);
    color = Weigh(w, c);
}

}  // namespace engine
