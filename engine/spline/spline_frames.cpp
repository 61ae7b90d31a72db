#include "engine/spline/spline_frames.h"

#include <cmath>
#include <numbers>

#include "engine/core/math/vector.h"

namespace engine {

namespace {

using DVec3 = glm::dvec3;

// A normal this close to the tangent says nothing about the roll (the road is near vertical there).
constexpr double kMinProjectedNormal = 1e-2;

DVec3 PerpendicularUnit(const DVec3& v, const DVec3& axis) {
    const DVec3 p = v - axis * glm::dot(v, axis);
    const double length = glm::length(p);
    return length > 1e-12 ? p / length : DVec3(0.0);
}

// Turns v about the unit axis by angle (radians); a quarter turn carries v onto cross(axis, v).
DVec3 Rotate(const DVec3& v, const DVec3& axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return v * c + glm::cross(axis, v) * s + axis * (glm::dot(axis, v) * (1.0 - c));
}

double AngleAbout(const DVec3& from, const DVec3& to, const DVec3& axis) {
    return std::atan2(glm::dot(axis, glm::cross(from, to)), glm::dot(from, to));
}

double WrapAngle(double a) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    a = std::fmod(a + std::numbers::pi, twoPi);
    if (a < 0.0) a += twoPi;
    return a - std::numbers::pi;
}

}  // namespace

void SplineUpBuilder::Compute(const std::vector<Vec3>& positions, const std::vector<Vec3>& tangents,
                              bool closed, const std::vector<SplineUpKey>& keys, std::vector<Vec3>& ups) {
    const int count = static_cast<int>(positions.size());
    ups.resize(static_cast<size_t>(count));
    if (count == 0) return;
    auto tangent = [&](int i) { return DVec3(tangents[static_cast<size_t>(i)]); };

    // The start: the first point's normal when it gives one, else world up, else any perpendicular.
    DVec3 start(0.0);
    if (!keys.empty() && keys.front().sample == 0) start = PerpendicularUnit(keys.front().normal, tangent(0));
    if (start == DVec3(0.0)) start = PerpendicularUnit(DVec3(0.0, 1.0, 0.0), tangent(0));
    if (start == DVec3(0.0)) start = DVec3(Vector3::AnyPerpendicular(tangents[0]));

    std::vector<DVec3>& frame = frame_;
    frame.resize(static_cast<size_t>(count));
    frame[0] = start;
    for (int i = 0; i + 1 < count; ++i) {
        const DVec3 r = frame[static_cast<size_t>(i)];
        const DVec3 t = tangent(i);
        const DVec3 v1 =
            DVec3(positions[static_cast<size_t>(i + 1)]) - DVec3(positions[static_cast<size_t>(i)]);
        const double c1 = glm::dot(v1, v1);
        DVec3 rL = r;
        DVec3 tL = t;
        if (c1 > 1e-18) {
            rL = r - v1 * (2.0 / c1 * glm::dot(v1, r));
            tL = t - v1 * (2.0 / c1 * glm::dot(v1, t));
        }
        const DVec3 v2 = tangent(i + 1) - tL;
        const double c2 = glm::dot(v2, v2);
        const DVec3 next = c2 > 1e-18 ? rL - v2 * (2.0 / c2 * glm::dot(v2, rL)) : rL;
        DVec3 up = PerpendicularUnit(next, tangent(i + 1));
        if (up == DVec3(0.0)) up = PerpendicularUnit(r, tangent(i + 1));
        frame[static_cast<size_t>(i + 1)] = up == DVec3(0.0) ? r : up;
    }

    const int last = count - 1;
    if (closed && last > 0) {
        // After one lap the carried frame is turned against the start by the curve's twist; the turn
        // is undone a little at every sample so the lap closes.
        const DVec3 t0 = tangent(0);
        const double gap = AngleAbout(PerpendicularUnit(frame[static_cast<size_t>(last)], t0), start, t0);
        for (int i = 1; i <= last; ++i) {
            const double share = static_cast<double>(i) / last;
            frame[static_cast<size_t>(i)] = Rotate(frame[static_cast<size_t>(i)], tangent(i), gap * share);
        }
        frame[static_cast<size_t>(last)] = start;
    }

    // Rolls that bring the frame onto the given normals, unwrapped so that each step between keys takes
    // the shorter way round.
    std::vector<Roll>& rolls = rolls_;
    rolls.clear();
    for (const SplineUpKey& key : keys) {
        if (key.sample < 0 || key.sample > last) continue;
        const DVec3 t = tangent(key.sample);
        const double length = glm::length(DVec3(key.normal));
        if (!(length > 0.0) || !std::isfinite(length)) continue;
        const DVec3 unit = DVec3(key.normal) / length;
        const DVec3 across = unit - t * glm::dot(unit, t);
        if (glm::length(across) < kMinProjectedNormal) continue;
        const DVec3 target = glm::normalize(across);
        double angle = AngleAbout(frame[static_cast<size_t>(key.sample)], target, t);
        if (!rolls.empty()) angle = rolls.back().angle + WrapAngle(angle - rolls.back().angle);
        rolls.push_back({static_cast<double>(key.sample), angle});
    }
    if (closed && !rolls.empty()) {
        const Roll first = rolls.front();
        rolls.push_back(
            {first.sample + last, rolls.back().angle + WrapAngle(first.angle - rolls.back().angle)});
    }

    size_t k = 0;
    for (int i = 0; i < count; ++i) {
        double angle = 0.0;
        if (!rolls.empty()) {
            double s = i;
            if (closed && s < rolls.front().sample) s += last;
            if (s <= rolls.front().sample) {
                angle = rolls.front().angle;
            } else if (s >= rolls.back().sample) {
                angle = rolls.back().angle;
            } else {
                if (s < rolls[k].sample) k = 0;
                while (rolls[k + 1].sample < s) ++k;
                const Roll& a = rolls[k];
                const Roll& b = rolls[k + 1];
                angle = a.angle + (b.angle - a.angle) * (s - a.sample) / (b.sample - a.sample);
            }
        }
        const DVec3 up =
            PerpendicularUnit(Rotate(frame[static_cast<size_t>(i)], tangent(i), angle), tangent(i));
        ups[static_cast<size_t>(i)] = Vec3(up == DVec3(0.0) ? frame[static_cast<size_t>(i)] : up);
    }
}

}  // namespace engine
