// The proving ground as the renderer draws it, in-process on SDL's offscreen driver at a fixed seed: the
// car where the chase camera keeps it, the course under the sky, and the dark trails and pale smoke a
// braked spin leaves on the pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/scene_picture.h"
#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/math/vector.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gamepad.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/sdl_window_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/content/content.h"
#include "game/content/proving_ground.h"
#include "game/vehicle/pallorn_vehicle_controller.h"
#include "game/vehicle/skidmarks.h"
#include "support/keep_gl_drivers.h"

namespace {

using app_test::Picture;
using engine::Vec3;

class ProvingGroundPicture : public ::testing::Test {
protected:
    // The order matters here. The driver variable is set before the SDL platform is built, and
    // preferences, assets and the random seed are in place before the scene loads, so that loading
    // already sees them. The preferences live in memory, so a run neither reads nor leaves saved
    // ones.
    ProvingGroundPicture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        engine::Random::InitState(1);
        engine::WindowPlatformSettings settings;
        settings.window.width = 270;
        settings.window.height = 480;
        // Each frame advances the clock by a fixed sixtieth of a second, so frame counts below
        // stand for game time: 120 frames are two seconds, however long the drawing takes.
        settings.virtualFrameTime = 1.0 / 60.0;
        auto platform = std::make_unique<engine::SdlWindowPlatform>(settings);
        // The raw pointer is taken before the move, since the application owns the platform from
        // then on.
        window = platform.get();
        app = std::make_unique<engine::Application>(std::move(platform));
        testing_support::KeepGlDriversLoaded();
        game::content::RegisterAll();
        engine::SceneManager::LoadScene(game::content::kProvingGroundScene, engine::LoadSceneMode::Single);
        app->RunFrames(1);
        car = engine::FindObjectOfType<Torvik::PallornVehicleController>();
        // The process id in the name keeps test processes running side by side out of each other's
        // pictures.
        folder =
            std::filesystem::temp_directory_path() / ("vellox-proving-ground-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    // Teardown runs the other way round: the application shuts down and is destroyed while assets
    // and preferences are still installed. After the reset, `window` and `car` must not be used.
    ~ProvingGroundPicture() override {
        app->Shutdown();
        app.reset();
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
        std::filesystem::remove_all(folder);
    }

    // Asks for the next frame and steps until it is written, giving up soon after. From frame
    // count 60 it requests 61 and stops at 63 at the latest. The expectations don't end the test,
    // so callers check `valid()` before reading pixels.
    Picture Shoot(const char* name) {
        const std::filesystem::path file = folder / name;
        const int frame = engine::Time::frameCount() + 1;
        window->RequestPicture(frame, file);
        while (!window->pictureTaken() && engine::Time::frameCount() <= frame + 1) app->RunFrames(1);
        EXPECT_TRUE(window->pictureTaken());
        EXPECT_EQ(window->pictureError(), "");
        return app_test::DecodePicture(file);
    }
    Vec3 OnPicture(const Picture& picture, Vec3 world) const {
        return app_test::GamePictureRun::OnPicture(picture, world);
    }

    engine::SdlWindowPlatform* window = nullptr;
    std::unique_ptr<engine::Application> app;
    Torvik::PallornVehicleController* car = nullptr;
    std::filesystem::path folder;
};

// Red must be bright and also lead both other channels by more than 1.6 times: (150, 90, 90)
// passes as 90 * 1.6 is 144, while (150, 100, 90) fails against 160.
bool Reddish(Vec3 c) { return c.x > 120.0f && c.x > c.y * 1.6f && c.x > c.z * 1.6f; }

TEST_F(ProvingGroundPicture, TheCarStandsOnThePadUnderTheSkyWithTheStraightAhead) {
    ASSERT_NE(car, nullptr);
    app->RunFrames(120);
    const Picture picture = Shoot("rest.png");
    ASSERT_TRUE(picture.valid());
    // The offset is along the world's axes, so it lands on the car's tail only while the car still
    // faces +Z, as it does at rest.
    const Vec3 body = OnPicture(picture, car->VehicleBody->position() + Vec3(0.0f, 0.1f, -1.5f));
    ASSERT_GT(body.z, 0.0f);
    EXPECT_TRUE(Reddish(picture.Mean(static_cast<int>(body.x), static_cast<int>(body.y), 3)))
        << picture.Mean(static_cast<int>(body.x), static_cast<int>(body.y), 3).x;
    // The sky at the top is blue; far down the straight the asphalt is darker than the pad below the car.
    const Vec3 sky = picture.Mean(picture.width / 2, 10, 4);
    EXPECT_GT(sky.z, sky.x + 40.0f);
    const Vec3 road = OnPicture(picture, Vec3(0.0f, 0.0f, 90.0f));
    const Vec3 pad = OnPicture(picture, Vec3(3.5f, 0.0f, 4.0f));
    const Vec3 asphalt = picture.Mean(static_cast<int>(road.x), static_cast<int>(road.y), 1);
    const Vec3 concrete = picture.Mean(static_cast<int>(pad.x), static_cast<int>(pad.y), 2);
    // The sums run over three channels, so the margin of 60 averages 20 a channel.
    EXPECT_LT(asphalt.x + asphalt.y + asphalt.z + 60.0f, concrete.x + concrete.y + concrete.z);
}

TEST_F(ProvingGroundPicture, ABrakedSpinLeavesDarkTrailsOnThePad) {
    app->RunFrames(60);
    engine::Rigidbody& body = car->rb.Checked();
    body.SetVelocity(car->transform().forward() * 22.0f);
    engine::ScriptedInput input;
    input.SetGamepadAxis(engine::GamepadAxis::LeftStickX, 1.0f);
    // Neither key nor stick is released, so the car is still braking and steering while the
    // picture is taken.
    input.KeyDown(engine::KeyCode::Space);
    app->RunFrames(50);
    const Torvik::Skidmarks& marks = *car->SkidmarkRenderer();
    ASSERT_GT(marks.NextIndex(), 40);
    const Picture picture = Shoot("spin.png");
    ASSERT_TRUE(picture.valid());
    // The darkest section of the spin in sight and clear of the car by now.
    const Torvik::Skidmarks::MarkSection* dark = nullptr;
    Vec3 at(0.0f);
    const Vec3 carAt = car->transform().position();
    for (int i = 0; i < marks.NextIndex(); ++i) {
        const auto& section = marks.Section(i);
        // A negative `LastIndex` means no earlier section to join, so no strip of trail is drawn
        // up to that point.
        if (section.LastIndex < 0 || engine::Vector3::Distance(section.Pos, carAt) < 4.0f) continue;
        const Vec3 p = OnPicture(picture, section.Pos);
        // The margins leave room for the two-pixel search around the point further down.
        if (p.z <= 0.0f || p.x < 4.0f || p.y < 4.0f || p.x > picture.width - 5.0f ||
            p.y > picture.height - 5.0f)
            continue;
        if (!dark || section.Colour.a > dark->Colour.a) {
            dark = &section;
            at = p;
        }
    }
    ASSERT_NE(dark, nullptr);
    EXPECT_GT(dark->Colour.a, 60);
    // Somewhere across the trail's width the rubber darkens the pale concrete it lies on.
    float darkest = 1e9f;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const Vec3 c = picture.Mean(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy, 0);
            darkest = std::min(darkest, c.x + c.y + c.z);
        }
    }
    // The comparison point lies about 3.5 units away diagonally, off the trail's width.
    const Vec3 beside = OnPicture(picture, dark->Pos + Vec3(2.5f, 0.0f, 2.5f));
    const Vec3 concrete = picture.Mean(static_cast<int>(beside.x), static_cast<int>(beside.y), 0);
    // With concrete summing to 600, the darkest sample has to fall below 510.
    EXPECT_LT(darkest, 0.85f * (concrete.x + concrete.y + concrete.z)) << "at " << at.x << "," << at.y;
}

}  // namespace
