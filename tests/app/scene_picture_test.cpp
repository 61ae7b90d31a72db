// What a player sees of a race, checked on pictures of the real game: the sky over the road, the
// road under the car, the car where the camera puts it, the random skies of later levels, and the
// same picture for the same seed at any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/find_objects.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/world_text.h"
#include "game/race/nos_collectable.h"
#include "game/race/environment_info.h"
#include "game/race/player_component_infos.h"
#include "scene_picture.h"
#include "vellox_process.h"
#include "window_process.h"

namespace {

using app_test::Bytes;
using app_test::Distance;
using app_test::GamePictureRun;
using app_test::Picture;
using engine::Vec3;

// Well into the first race: the start is behind, the autopilot is at speed.
constexpr int kRaceFrame = 420;

class ScenePictures : public app_test::CliTest {
protected:
    std::filesystem::path File(const char* name) const {
        std::filesystem::create_directories(dataDir);
        return dataDir / name;
    }
};

// How far a colour lies from the segment between two others (the sky's gradient runs between its
// bottom and top colours).
float DistanceToGradient(Vec3 colour, Vec3 bottom, Vec3 top) {
    const Vec3 span = top - bottom;
    const float along = glm::dot(span, span) > 0 ? std::clamp(glm::dot(colour - bottom, span) / glm::dot(span, span), 0.0f, 1.0f) : 0.0f;
    return Distance(colour, bottom + span * along);
}

float Spread(Vec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}); }

Vec3 PlayerPosition() {
    auto* player = engine::FindObjectOfType<PlayerComponentInfos>();
    return player ? player->transform().position() : Vec3(0.0f);
}

TEST_F(ScenePictures, ARaceShowsTheLevelsSkyOverTheRoadAndTheCarWhereTheCameraPutsIt) {
    GamePictureRun run(540, 960, 7);
    const Picture picture = run.Shoot(kRaceFrame, File("race.png"));
    ASSERT_TRUE(picture.valid());

    const engine::MaterialRef sky = engine::RenderSettings::skybox();
    ASSERT_TRUE(sky);
    const Vec3 top = Bytes(sky->GetColor("_TopColor"));
    const Vec3 bottom = Bytes(sky->GetColor("_BottomColor"));
    // The top of the picture is sky: a colour of the level's gradient (below the edge, where the speed
    // look's vignette darkens it).
    // High in the sky, clear of the interface's top row.
    const Vec3 high = picture.Mean(picture.width * 17 / 20, picture.height / 5, 6);
    EXPECT_LT(DistanceToGradient(high, bottom, top), 40.0f) << high.x << " " << high.y << " " << high.z;

    // The car stands where the camera's matrices put it, and looks like neither sky nor road.
    const Vec3 car = GamePictureRun::OnPicture(picture, PlayerPosition() + Vec3(0, 0.6f, 0));
    ASSERT_GT(car.z, 0.0f);
    ASSERT_GT(car.x, 0.0f);
    ASSERT_LT(car.x, picture.width);
    ASSERT_GT(car.y, picture.height * 0.5f) << "the chase camera keeps the car in the lower half";
    ASSERT_LT(car.y, picture.height);
    const Vec3 carColour = picture.Mean(static_cast<int>(car.x), static_cast<int>(car.y), 3);

    // Below the car, at the bottom middle, lies the road: grey asphalt, not sky and not grass.
    const Vec3 road = picture.Mean(picture.width / 2, picture.height - 20, 6);
    EXPECT_LT(Spread(road), 45.0f) << "asphalt is grey: " << road.x << " " << road.y << " " << road.z;
    EXPECT_GT(DistanceToGradient(road, bottom, top), 40.0f);
    EXPECT_GT(Distance(carColour, road), 40.0f) << carColour.x << " " << carColour.y << " " << carColour.z;
    EXPECT_GT(DistanceToGradient(carColour, bottom, top), 40.0f);
}

TEST_F(ScenePictures, FromTheNinthLevelTheSkyIsOneOfTheRandomOnes) {
    GamePictureRun run(540, 960, 11, 9);
    const Picture picture = run.Shoot(120, File("random_sky.png"));
    ASSERT_TRUE(picture.valid());
    const engine::MaterialRef sky = engine::RenderSettings::skybox();
    ASSERT_TRUE(sky);
    const auto& random = engine::Assets::Load<EnvironmentInfo>("managers/EnvironmentInfo").SkyboxMaterials;
    EXPECT_NE(std::find(random.begin(), random.end(), sky), random.end()) << sky->name();
    // High in the sky, clear of the interface's top row.
    const Vec3 high = picture.Mean(picture.width * 17 / 20, picture.height / 5, 6);
    EXPECT_LT(DistanceToGradient(high, Bytes(sky->GetColor("_BottomColor")), Bytes(sky->GetColor("_TopColor"))), 40.0f);
}

// The executable's own pictures: the same seed gives the same picture, and a bigger window the same
// picture in more pixels.
class ExecutablePictures : public app_test::CliTest {
protected:
    Picture Shoot(const std::string& name, const std::string& size) {
        const auto file = dataDir / name;
        app_test::WindowRun run = app_test::RunWithoutDisplay(
            "--data-dir " + (dataDir / ("data-" + name)).string() + " --headless --seed 3 --autopilot --at-frame 300 " + size +
            " --screenshot " + file.string());
        EXPECT_EQ(run.status, 0) << run.output;
        return app_test::DecodePicture(file);
    }
};

double MeanDifference(const Picture& small, const Picture& big) {
    // `big` is twice `small` on each side: compare each small pixel with the mean of its four.
    double sum = 0;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            const Vec3 a = small.Mean(x, y, 0);
            Vec3 b(0.0f);
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) b += big.Mean(2 * x + i, 2 * y + j, 0);
            sum += Distance(a, b / 4.0f);
        }
    }
    return sum / (static_cast<double>(small.width) * small.height);
}

TEST_F(ExecutablePictures, TheSameSeedGivesTheSamePictureAndABiggerWindowTheSameSceneUndistorted) {
    const Picture first = Shoot("a.png", "--width 540 --height 960");
    const Picture again = Shoot("b.png", "--width 540 --height 960");
    const Picture big = Shoot("c.png", "--width 1080 --height 1920");
    ASSERT_TRUE(first.valid() && again.valid() && big.valid());
    ASSERT_EQ(big.width, 2 * first.width);
    int differing = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            if (Distance(first.Mean(x, y, 0), again.Mean(x, y, 0)) > 6.0f) ++differing;
    EXPECT_EQ(differing, 0);
    // Edges and fine texture differ with the resolution; the scene itself must not move or stretch.
    EXPECT_LT(MeanDifference(first, big), 12.0);
}

}  // namespace

namespace {

using app_test::GamePictureRun;
using app_test::Picture;
using engine::Vec3;

class WhatStandsInTheRace : public app_test::CliTest {
protected:
    std::filesystem::path File(const char* name) {
        std::filesystem::create_directories(dataDir);
        return dataDir / name;
    }
};

// The brightest live particle in view: where it is drawn.
bool ParticleInView(const Picture& picture, Vec3& where) {
    float best = 0.0f;
    for (engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        for (const engine::Particle& particle : system->particles()) {
            const Vec3 at = GamePictureRun::OnPicture(picture, system->WorldPosition(particle));
            if (at.z <= 0.5f || at.x < 8 || at.y < 8 || at.x > picture.width - 8 || at.y > picture.height - 8) continue;
            const float weight = particle.color.a * particle.size;
            if (weight > best) {
                best = weight;
                where = at;
            }
        }
    }
    return best > 0.0f;
}

// The nearest label in view.
engine::WorldText* LabelInView(const Picture& picture, Vec3& where) {
    engine::WorldText* found = nullptr;
    for (engine::WorldText* text : engine::FindObjectsOfType<engine::WorldText>()) {
        if (!text->isActiveAndEnabled() || text->text().empty()) continue;
        const Vec3 at = GamePictureRun::OnPicture(picture, text->transform().position());
        if (at.z <= 0.5f || at.x < 20 || at.y < 20 || at.x > picture.width - 20 || at.y > picture.height - 20) continue;
        if (!found || at.z < where.z) {
            found = text;
            where = at;
        }
    }
    return found;
}

TEST_F(WhatStandsInTheRace, ParticlesAndLabelsChangeThePixelsWhereTheyStand) {
    GamePictureRun run(540, 960, 1, 2);
    const Picture with = run.Shoot(900, File("with.png"));
    ASSERT_TRUE(with.valid());
    Vec3 particle(0.0f), label(0.0f);
    ASSERT_TRUE(ParticleInView(with, particle)) << "no particle in view at frame 900";
    engine::WorldText* text = LabelInView(with, label);
    ASSERT_NE(text, nullptr) << "no label in view at frame 900";

    // The next frame without them: the world moves by a sixtieth of a second, they vanish.
    for (engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>()) system->Clear();
    for (engine::WorldText* each : engine::FindObjectsOfType<engine::WorldText>()) each->SetEnabled(false);
    const Picture without = run.Shoot(901, File("without.png"));
    ASSERT_TRUE(without.valid());
    // The largest change of a pixel within `radius` of a point.
    auto change = [&](const Vec3& at, int radius) {
        float most = 0.0f;
        for (int y = int(at.y) - radius; y <= int(at.y) + radius; ++y)
            for (int x = int(at.x) - radius; x <= int(at.x) + radius; ++x)
                most = std::max(most, app_test::Distance(with.Mean(x, y, 0), without.Mean(x, y, 0)));
        return most;
    };
    const Vec3 sky(with.width / 2.0f, with.height / 10.0f, 0.0f);
    EXPECT_LT(change(sky, 6), 6.0f) << "the sky holds still from one frame to the next";
    EXPECT_GT(change(particle, 2), 24.0f) << "at " << particle.x << ", " << particle.y;
    // A label's glyphs are white on the road or the sky: somewhere in its middle a pixel turns.
    EXPECT_GT(change(label, 8), 60.0f) << "'" << text->text() << "' at " << label.x << ", " << label.y;
}

TEST_F(WhatStandsInTheRace, TheGhostOfATakenCanisterLetsTheRoadShowThrough) {
    GamePictureRun run(540, 960, 1, 2);
    const Picture picture = run.Shoot(900, File("ghost.png"));
    ASSERT_TRUE(picture.valid());
    const Vellox::NosCollectable* taken = nullptr;
    Vec3 at(0.0f);
    for (Vellox::NosCollectable* canister : engine::FindObjectsOfType<Vellox::NosCollectable>(true)) {
        engine::GameObject* ghost = canister->ghost.Get();
        if (!ghost || !ghost->activeInHierarchy()) continue;
        const Vec3 place = GamePictureRun::OnPicture(picture, ghost->transform().position());
        if (place.z > 0.5f && place.x > 10 && place.x < picture.width - 10 && place.y > 10 && place.y < picture.height - 10) {
            taken = canister;
            at = place;
        }
    }
    ASSERT_NE(taken, nullptr) << "no taken canister in view at frame 900";
    const auto* outline = taken->ghost->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(outline, nullptr);
    const engine::Color paint = outline->material(0)->color();
    ASSERT_LT(paint.a, 1.0f);
    // Seen through the ghost the pixel is much nearer the road beside it than the ghost's own paint.
    const Vec3 through = picture.Mean(int(at.x), int(at.y), 2);
    const Vec3 road = picture.Mean(int(at.x), int(at.y) + 40, 3);
    EXPECT_LT(app_test::Distance(through, road), app_test::Distance(through, app_test::Bytes(paint)));
}

}  // namespace
