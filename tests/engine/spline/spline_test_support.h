#pragma once
// Tracks shaped like the game's (hills, hairpins on a climb, banked S-curves, a closed loop, a 3 km
// course) and a running application with one scene to hold the splines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector.h"
#include "engine/core/scene_manager.h"
#include "engine/spline/spline_computer.h"

namespace engine::testing {

using Points = std::vector<SplineComputer::Point>;

struct Track {
    std::string name;
    Points points;
    bool closed = false;
    SplineType type = SplineType::CatmullRom;
};

inline float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Rolling hills with a gentle sway, 1.2 km.
inline Track HillsTrack() {
    Track t{"Hills", {}};
    for (int k = 0; k < 30; ++k) {
        t.points.push_back({Vec3(12.0f * std::sin(k * 0.7f), 15.0f * std::sin(k * 0.45f), 40.0f * k)});
    }
    return t;
}

// Three legs joined by two 180° hairpins of radius 20 on a steady climb.
inline Track HairpinTrack() {
    Track t{"Hairpins", {}};
    std::vector<Vec2> plan;
    for (int i = 0; i <= 6; ++i) plan.push_back({0.0f, 15.0f * i});
    for (float a : {135.0f, 90.0f, 45.0f})
        plan.push_back({20.0f + 20.0f * std::cos(Radians(a)), 90.0f + 20.0f * std::sin(Radians(a))});
    for (int i = 6; i >= 0; --i) plan.push_back({40.0f, 15.0f * i});
    for (float a : {225.0f, 270.0f, 315.0f})
        plan.push_back({60.0f + 20.0f * std::cos(Radians(a)), 20.0f * std::sin(Radians(a))});
    for (int i = 0; i <= 6; ++i) plan.push_back({80.0f, 15.0f * i});
    float climb = 0.0f;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (i > 0) climb += 0.06f * glm::length(plan[i] - plan[i - 1]);
        t.points.push_back({Vec3(plan[i].x, climb, plan[i].y)});
    }
    return t;
}

// S-curves whose points lean into each bend by up to 25°, over low hills.
inline Track BankedSTrack() {
    Track t{"BankedS", {}};
    for (int k = 0; k < 40; ++k) {
        const float z = 15.0f * k;
        const float bank = Radians(-25.0f * std::sin(z / 60.0f));
        t.points.push_back({Vec3(30.0f * std::sin(z / 60.0f), 4.0f * std::sin(z / 90.0f), z),
                            Vec3(std::sin(bank), std::cos(bank), 0.0f)});
    }
    return t;
}

// A closed oval with three rises.
inline Track LoopTrack() {
    Track t{"Loop", {}, true};
    for (int k = 0; k < 24; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * k / 24.0f;
        t.points.push_back({Vec3(120.0f * std::cos(a), 8.0f * std::sin(3.0f * a), 70.0f * std::sin(a))});
    }
    return t;
}

// A meandering course of about 3 km with hills, points every 40 m.
inline Track LongTrack(SplineType type = SplineType::CatmullRom) {
    Track t{type == SplineType::CatmullRom ? "Long3km" : "Long3kmBSpline", {}, false, type};
    Vec3 p(0.0f);
    for (int k = 0; k < 77; ++k) {
        t.points.push_back({p + Vec3(0.0f, 20.0f * std::sin(k * 0.2f) + 10.0f * std::sin(k * 0.07f), 0.0f)});
        const float heading = 1.1f * std::sin(k * 0.15f);
        p += 40.0f * Vec3(std::sin(heading), 0.0f, std::cos(heading));
    }
    return t;
}

inline std::vector<Track> ShippedStyleTracks() {
    return {HillsTrack(), HairpinTrack(), BankedSTrack(),
            LoopTrack(),  LongTrack(),    LongTrack(SplineType::BSpline)};
}

inline float AngleBetween(const Vec3& a, const Vec3& b) {
    return Vector3::Angle(a, b);
}

class SplineTest : public ::testing::Test {
protected:
    SplineTest() {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }

    SplineComputer& MakeSpline(const Track& track, int sampleRate = SplineComputer::kDefaultSampleRate) {
        SplineComputer& spline = GameObject::Create(track.name).AddComponent<SplineComputer>();
        spline.SetType(track.type);
        spline.SetClosed(track.closed);
        spline.SetSampleRate(sampleRate);
        spline.SetPoints(track.points);
        return spline;
    }
    SplineComputer& MakeSpline(Points points, bool closed = false) {
        return MakeSpline(Track{"spline", std::move(points), closed});
    }

    Application app;  // headless
};

}  // namespace engine::testing
