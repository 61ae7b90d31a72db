#pragma once
// LevelFile: a level as designers write it (assets/levels/<name>.json): the track's control points, its
// road, its difficulty, the start grid, the finish, the NOS canisters and the look of the place. Every
// level scene and level template is built from one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "game/content/scenery/props.h"

class AIDifficultySettings;

namespace game::content {

enum class TrackShape : int32_t { CatmullRom = 0, BSpline = 1 };

struct TrackPoint {
    engine::Vec3 position{0.0f};
    float bank = 0.0f;  // degrees the road leans to the right here
    void Describe(engine::AssetFields& f);
};

struct TrackSpec {
    TrackShape type = TrackShape::CatmullRom;
    bool closed = false;
    int32_t sampleRate = 12;
    std::vector<TrackPoint> points;
    void Describe(engine::AssetFields& f);
};

struct StartGrid {
    double percent = 0.02;
    float rowSpacing = 9.0f;
    float columnSpacing = 7.0f;
    void Describe(engine::AssetFields& f);
};

struct CanisterPlace {
    double percent = 0.0;
    float offset = 0.0f;  // sideways from the centre line, right positive
    void Describe(engine::AssetFields& f);
};

struct TutorialPoint {
    double percent = 0.0;
    void Describe(engine::AssetFields& f);
};

struct SkySpec {
    engine::Color top{0.5f, 0.75f, 0.95f, 1.0f};
    engine::Color bottom{0.95f, 0.9f, 0.8f, 1.0f};
    void Describe(engine::AssetFields& f);
};

struct GroundSpec {
    engine::Color color{0.4f, 0.65f, 0.3f, 1.0f};
    float margin = 80.0f;  // how far the ground reaches beyond the track
    void Describe(engine::AssetFields& f);
};

struct DecorationSpec {
    uint32_t seed = 1;
    int32_t count = 40;
    float clearance = 10.0f;  // free space between the road's edge and any decoration
    void Describe(engine::AssetFields& f);
};

class LevelFile : public engine::DataAsset {
    VELLOX_DATA_ASSET(LevelFile)
public:
    static constexpr int32_t kGridSize = 7;

    std::string displayName;
    bool tutorial = false;
    AIDifficultySettings* difficulty = nullptr;
    float roadWidth = 17.5f;  // farthest distance from the centre line that is still road
    TrackSpec spline;
    int32_t opponents = 6;
    StartGrid start;
    double finishPercent = 0.97;
    std::vector<CanisterPlace> nosCanisters;
    std::optional<TutorialPoint> nosTutorial;
    SkySpec sky;
    GroundSpec ground;
    DecorationSpec decoration;
    // What stands beside the track and how the place is dressed.
    SceneryKind scenery = SceneryKind::Meadow;

    void Describe(engine::AssetFields& f) override;
    // Refuses a level that cannot be raced: too few points, numbers that are not finite, no road, and
    // places off the track.
    void OnLoaded() override;
};

}  // namespace game::content

template <>
struct engine::EnumNames<game::content::TrackShape> {
    static constexpr std::array names{"CatmullRom", "BSpline"};
};
