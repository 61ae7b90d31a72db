// The cars' visual models as the race drives them: wheels to spin, a rider who leans by "RiderBlend" and
// crouches for the NOS, the rider's two material slots, and the opponents' alternative shells.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "game/content/car_models.h"
#include "game/race/character_animators_controller.h"
#include "support/game_world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::content::CarLook;
using game::content::CarModel;

// Builds a car's visual model in a scene holding one bare object and checks its parts: wheels, the
// rider's materials and animators, and the body shells. The fixture registers and loads the scene
// in its constructor, whose builder leaves the new object in car, so a test starts with a fresh
// car to build on. The lean and crouch test also puts an animators controller on that car and lets
// game time run, since its results show only after the animators have been updated.
class CarModelsTest : public ::testing::Test {
protected:
    CarModelsTest() {
        engine::SceneManager::Register(
            "Garage", "", [this](engine::Scene& scene) { car = &scene.CreateGameObject("Car"); });
        engine::SceneManager::LoadScene("Garage", engine::LoadSceneMode::Single);
    }

    static std::vector<std::string> Names(const std::vector<engine::Ref<engine::Transform>>& wheels) {
        std::vector<std::string> names;
        for (const auto& w : wheels) names.push_back(w->gameObject().name());
        return names;
    }

    testing_support::GameWorld world;
    GameObject* car = nullptr;
};

TEST_F(CarModelsTest, ACarHasFourNamedWheelsFrontFirstAndABikeTwo) {
    CarModel model = game::content::BuildCar(*car, CarLook::Player());
    ASSERT_TRUE(model.root);
    EXPECT_EQ(model.root->parent(), car);
    // ElementsAre checks the order as well as the names, so index 0 is front left and index 2 rear
    // left in the position checks below.
    EXPECT_THAT(Names(model.wheels), ::testing::ElementsAre("WheelFL", "WheelFR", "WheelRL", "WheelRR"));
    for (const auto& wheel : model.wheels) {
        EXPECT_EQ(wheel->parent(), &model.root->transform());
        EXPECT_GT(wheel->localPosition().y, 0.0f) << "above the road";
    }
    EXPECT_LT(model.wheels[0]->localPosition().x, 0.0f);
    // Both wheels are on the left side, so the comparison shows that the front of the car is
    // toward +Z.
    EXPECT_GT(model.wheels[0]->localPosition().z, model.wheels[2]->localPosition().z);

    CarLook bike = CarLook::Opponent();
    bike.bike = true;
    CarModel two = game::content::BuildCar(car->CreateChild("Bike"), bike);
    EXPECT_THAT(Names(two.wheels), ::testing::ElementsAre("WheelFront", "WheelRear"));
    EXPECT_EQ(two.wheels[0]->localPosition().x, 0.0f);
}

TEST_F(CarModelsTest, TheRidersSlotsCarryTheLooksBodyAndHeadColours) {
    CarLook look;
    look.riderBody = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    look.riderHead = engine::Color(0.7f, 0.6f, 0.5f, 1.0f);
    CarModel model = game::content::BuildCar(*car, look);
    const engine::MeshRenderer& rider = model.rider.Checked();
    // Stops the test here when the count is wrong, because the next lines index slots 0 and 1.
    ASSERT_EQ(rider.materials().size(), 2u);
    EXPECT_EQ(rider.material(0)->color(), look.riderBody);
    EXPECT_EQ(rider.material(1)->color(), look.riderHead);
    EXPECT_NE(rider.mesh, nullptr);
}

TEST_F(CarModelsTest, TheRiderLeansIntoTheSteeringAndCrouchesForTheNos) {
    CarModel model = game::content::BuildCar(*car, CarLook::Player());
    auto& animators = car->AddComponent<CharacterAnimatorsController>();
    // Building the car only hands the animators back; the controller reaches them once they are
    // assigned here.
    animators.characterAnimator = model.riderAnimator;
    animators.parentAnimator = model.parentAnimator;
    engine::Transform& rider = model.riderAnimator->transform();
    engine::Transform& seat = model.parentAnimator->transform();

    // Capturing starts before the first blend value is set, so a warning raised by any of the
    // calls below is still there for the last check.
    engine::LogCapture log;
    animators.SetBlendValue(1.0f);
    world.RunSeconds(0.2);
    const float rightLean = engine::Quaternion::EulerAngles(rider.localRotation()).z;
    EXPECT_GT(rightLean, 180.0f) << "a lean to the right tips the top toward +X";
    // The rotated up vector's x is the sine of the lean, so 0.3 asks for at least about 17.5
    // degrees.
    EXPECT_GT((rider.rotation() * Vec3(0, 1, 0)).x, 0.3f);
    animators.SetBlendValue(-1.0f);
    world.RunSeconds(0.2);
    EXPECT_LT((rider.rotation() * Vec3(0, 1, 0)).x, -0.3f);
    animators.SetBlendValue(0.0f);
    world.RunSeconds(0.2);
    EXPECT_NEAR((rider.rotation() * Vec3(0, 1, 0)).x, 0.0f, 1e-4f);

    // Read after the lean has returned to zero, as the height that the crouch is measured from and
    // must come back to.
    const float rideHeight = seat.localPosition().y;
    EXPECT_EQ(model.parentAnimator->currentStateName(), "Ride");
    animators.ParentAnimatorSettrigger("NosBlend");
    world.RunSeconds(0.5);
    EXPECT_EQ(model.parentAnimator->currentStateName(), "Nos");
    EXPECT_LT(seat.localPosition().y, rideHeight - 0.1f) << "crouched";
    animators.ParentAnimatorSettrigger("RideBlend");
    world.RunSeconds(0.5);
    EXPECT_EQ(model.parentAnimator->currentStateName(), "Ride");
    EXPECT_NEAR(seat.localPosition().y, rideHeight, 1e-4f);
    EXPECT_FALSE(log.Contains("RiderBlend", engine::LogLevel::Warning))
        << "both animators know the parameter";
}

TEST_F(CarModelsTest, ThreeShellsTheOwnBodyFirstTheOthersHidden) {
    CarModel model = game::content::BuildCar(*car, CarLook::Opponent());
    std::vector<engine::Ref<GameObject>> shells =
        game::content::BuildAlternativeModels(model, CarLook::Opponent());
    ASSERT_EQ(shells.size(), 3u);
    // The first entry is the body the car was built with, not another copy of it.
    EXPECT_EQ(shells[0], model.body);
    EXPECT_TRUE(shells[0]->activeSelf());
    std::set<std::string> names;
    for (size_t i = 0; i < shells.size(); ++i) {
        EXPECT_EQ(shells[i]->parent(), model.root.Get());
        const auto* renderer = shells[i]->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // 24 triangles is what two plain boxes of 12 each would have, so the merged shell must be
        // more than that.
        EXPECT_GT(renderer->mesh->triangleCount(), 24u) << "a shell of several parts, merged into one mesh";
        EXPECT_EQ(renderer->materials().size(), static_cast<size_t>(renderer->mesh->subMeshCount()))
            << "a paint for each sub-mesh";
        if (i > 0) {
            EXPECT_FALSE(shells[i]->activeSelf());
        }
        names.insert(shells[i]->name());
    }
    // The set drops duplicates, so a size of 3 proves that the three names differ.
    EXPECT_EQ(names.size(), 3u);
}

}  // namespace
