/*
 * Maps the keys of a level's data to the fields of LevelFile and its nested specs, then refuses a
 * level whose values cannot be raced. The Describe methods pair keys with members, and OnLoaded
 * judges the filled members, so it has to run after them. It stops at the first bad value with an
 * ArgumentError that starts with the path of that value, which lets later checks build on earlier
 * ones.
 */
#include "game/content/level_file.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "game/race/ai_difficulty_settings.h"

namespace game::content {

void TrackPoint::Describe(engine::AssetFields& f) {
    f.Required("position", position);
    f.Field("bank", bank);
}

void TrackSpec::Describe(engine::AssetFields& f) {
    f.Field("type", type);
    f.Field("closed", closed);
    f.Field("sampleRate", sampleRate);
    f.Required("points", points);
}

void StartGrid::Describe(engine::AssetFields& f) {
    f.Required("percent", percent);
    f.Field("rowSpacing", rowSpacing);
    f.Field("columnSpacing", columnSpacing);
}

void CanisterPlace::Describe(engine::AssetFields& f) {
    f.Required("percent", percent);
    f.Field("offset", offset);
}

void TutorialPoint::Describe(engine::AssetFields& f) { f.Required("percent", percent); }

void SkySpec::Describe(engine::AssetFields& f) {
    f.Field("top", top);
    f.Field("bottom", bottom);
}

void GroundSpec::Describe(engine::AssetFields& f) {
    f.Field("color", color);
    f.Field("margin", margin);
}

void DecorationSpec::Describe(engine::AssetFields& f) {
    f.Field("seed", seed);
    f.Field("count", count);
    f.Field("clearance", clearance);
}

// The road width, the start and the finish are required although their members carry defaults, so
// a level has to state them itself.
void LevelFile::Describe(engine::AssetFields& f) {
    f.Field("displayName", displayName);
    f.Field("tutorial", tutorial);
    f.Required("difficulty", difficulty);
    f.Required("roadWidth", roadWidth);
    f.Required("spline", spline);
    f.Field("opponents", opponents);
    f.Required("start", start);
    f.Required("finishPercent", finishPercent);
    f.Field("nosCanisters", nosCanisters);
    f.Field("nosTutorial", nosTutorial);
    f.Field("sky", sky);
    f.Field("ground", ground);
    f.Field("decoration", decoration);
    f.Field("scenery", scenery);
}

namespace {

// Does not return, so a caller needs no branch for the failed case. A message reads like
// "$.finishPercent: the finish must come after the start".
[[noreturn]] void Refuse(const std::string& path, const std::string& message) {
    throw engine::ArgumentError(fmt::format("{}: {}", path, message));
}

void RequireFinite(double value, const std::string& path) {
    if (!std::isfinite(value)) Refuse(path, "must be a finite number");
}

void RequireOnTrack(double percent, const std::string& path) {
    // NaN compares false with both bounds, so it would slip through the range test if it were not
    // refused first.
    RequireFinite(percent, path);
    if (percent < 0.0 || percent > 1.0) Refuse(path, fmt::format("{} is off the track (0..1)", percent));
}

}  // namespace

void LevelFile::OnLoaded() {
    if (!difficulty) Refuse("$.difficulty", "a level needs its difficulty settings");
    RequireFinite(roadWidth, "$.roadWidth");
    if (roadWidth <= 0.0f) Refuse("$.roadWidth", fmt::format("{} leaves no road (it must be above 0)", roadWidth));
    if (spline.points.size() < 4) {
        Refuse("$.spline.points", fmt::format("a track needs at least 4 control points, not {}", spline.points.size()));
    }
    if (spline.sampleRate < 1) Refuse("$.spline.sampleRate", "at least 1 sample per segment");
    for (size_t i = 0; i < spline.points.size(); ++i) {
        const TrackPoint& p = spline.points[i];
        for (int axis = 0; axis < 3; ++axis) RequireFinite(p.position[axis], fmt::format("$.spline.points[{}].position", i));
        RequireFinite(p.bank, fmt::format("$.spline.points[{}].bank", i));
        // Only neighbours are compared: a track may come back to an earlier position, but not stay
        // on one for two points running.
        if (i > 0 && p.position == spline.points[i - 1].position) {
            Refuse(fmt::format("$.spline.points[{}].position", i), "repeats the point before it");
        }
    }
    // One slot of the grid is the player's, so a grid of 7 takes 0 to 6 opponents.
    if (opponents < 0 || opponents > kGridSize - 1) {
        Refuse("$.opponents", fmt::format("{} opponents do not fit a start grid of {}", opponents, kGridSize));
    }
    RequireOnTrack(start.percent, "$.start.percent");
    RequireOnTrack(finishPercent, "$.finishPercent");
    // Both percents are already known to be finite and within 0..1, so a plain comparison is
    // enough. Equal values are refused too.
    if (finishPercent <= start.percent) Refuse("$.finishPercent", "the finish must come after the start");
    for (size_t i = 0; i < nosCanisters.size(); ++i) {
        RequireOnTrack(nosCanisters[i].percent, fmt::format("$.nosCanisters[{}].percent", i));
        RequireFinite(nosCanisters[i].offset, fmt::format("$.nosCanisters[{}].offset", i));
        // The offset goes to either side of the centre line: with a road width of 17.5, both -17.5
        // and 17.5 still pass.
        if (std::abs(nosCanisters[i].offset) > roadWidth) {
            Refuse(fmt::format("$.nosCanisters[{}].offset", i),
                   fmt::format("{} is off the road (road width {})", nosCanisters[i].offset, roadWidth));
        }
    }
    if (nosTutorial) RequireOnTrack(nosTutorial->percent, "$.nosTutorial.percent");
    if (ground.margin < 0.0f || !std::isfinite(ground.margin)) Refuse("$.ground.margin", "must be 0 or more");
}

}  // namespace game::content
