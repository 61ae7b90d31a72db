// The opponents' system and their random skins: who is listed, which materials go to whom, and which of
// the alternative models shows.
#include "game/race/enemy_ai_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/render/material.h"
#include "game/content/car_models.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_random_skin.h"
#include "support/game_world.h"

namespace {

using engine::GameObject;
using engine::MaterialRef;

// Materials("Body", 3) gives Body0, Body1 and Body2, each a separate object, so a test can tell
// which list entry was handed out; a count of 0 gives an empty list.
std::vector<MaterialRef> Materials(const char* prefix, int count) {
    std::vector<MaterialRef> made;
    for (int i = 0; i < count; ++i)
        made.push_back(std::make_shared<engine::Material>(prefix + std::to_string(i)));
    return made;
}

// Builds a bare level holding just the references object and the opponents' system, since
// GameWorld::Boot is not called here. Tests add the opponents they need and call Initialize
// themselves, so they choose the random seed and the material positions first. The two material
// lists differ in length, three bodies and two heads, so their wraps fall at different times.
class EnemyAISystemTest : public ::testing::Test {
protected:
    // The scene callback captures this fixture and fills in references and system while LoadScene
    // runs, so neither pointer may be used before the load.
    EnemyAISystemTest() {
        engine::SceneManager::Register("SkinLevel", "", [this](engine::Scene& scene) {
            GameObject& root = scene.CreateGameObject("Level");
            references = &root.AddComponent<GameClassesReferences>();
            system = &root.CreateChild("EnemyAISystem").AddComponent<EnemyAISystem>();
            references->EnemyAISystem = system;
        });
        level = engine::SceneManager::LoadScene("SkinLevel", engine::LoadSceneMode::Single);
        references->MakeInstance();
        system->enemyBodyMaterials = Materials("Body", 3);
        system->enemyHeadMaterials = Materials("Head", 2);
    }

    // Builds a car under the system's own object, which is where the system looks for its drivers.
    // The skin is returned without being initialised, so a test can still change its parts or set
    // the material positions.
    EnemyRandomSkin& AddOpponent(const std::string& name) {
        GameObject& car = system->gameObject().CreateChild(name);
        car.AddComponent<DriverInfo>();
        game::content::CarModel model = game::content::BuildCar(car, game::content::CarLook::Opponent());
        auto& skin = car.AddComponent<EnemyRandomSkin>();
        skin.bikes = game::content::BuildAlternativeModels(model, game::content::CarLook::Opponent());
        skin.characterSkinnedMeshRenderer = model.rider;
        return skin;
    }

    // Declared first, so it exists before the constructor body registers and loads the scene, and
    // is destroyed after the other members.
    testing_support::GameWorld world;
    engine::Ref<engine::Scene> level;
    // Both raw pointers are set by the scene callback and point at components that the scene's
    // objects hold.
    GameClassesReferences* references = nullptr;
    EnemyAISystem* system = nullptr;
};

// Group has no DriverInfo of its own and so is not expected in the list. C is created after Group,
// so the order A, B, C means that a nested driver comes before its parent's next sibling; going
// level by level would give A, C, B.
TEST_F(EnemyAISystemTest, ItListsItsOpponentsInHierarchyOrderNestedOnesIncluded) {
    AddOpponent("A");
    GameObject& group = system->gameObject().CreateChild("Group");
    group.CreateChild("B").AddComponent<DriverInfo>();
    AddOpponent("C");
    system->Initialize();
    std::vector<std::string> names;
    for (const auto& info : system->EnemyDriverInfos) names.push_back(info->gameObject().name());
    EXPECT_THAT(names, ::testing::ElementsAre("A", "B", "C"));
}

TEST_F(EnemyAISystemTest, FromStartIndexTwoOfThreeTheFirstThreeOpponentsGetMaterialsZeroOneTwo) {
    // The positions name the entries used last: a getter steps on, wraps at the end of its list
    // and then hands out. Bodies go from 2 to 0, 1, 2, 0 and heads from 1 to 0, 1, 0, 1.
    system->SetMaterialIndices(2, 1);
    std::vector<MaterialRef> bodies, heads;
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(system->GetBodyMaterial());
        heads.push_back(system->GetHeadMaterial());
    }
    const auto& b = system->enemyBodyMaterials;
    const auto& h = system->enemyHeadMaterials;
    EXPECT_THAT(bodies, ::testing::ElementsAre(b[0], b[1], b[2], b[0]));
    EXPECT_THAT(heads, ::testing::ElementsAre(h[0], h[1], h[0], h[1]));
}

TEST_F(EnemyAISystemTest, TheStartPositionsAreDrawnInsideTheListsAndFollowTheSeed) {
    std::set<int> seen;
    // The seeds are fixed, so the set of starts seen is the same on each run and the check for all
    // three body starts does not depend on luck.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        system->Initialize();
        EXPECT_GE(system->BodyMaterialIndex(), 0);
        EXPECT_LT(system->BodyMaterialIndex(), 3);
        EXPECT_GE(system->HeadMaterialIndex(), 0);
        EXPECT_LT(system->HeadMaterialIndex(), 2);
        seen.insert(system->BodyMaterialIndex());
    }
    EXPECT_EQ(seen.size(), 3u) << "every body start occurs";
    engine::Random::InitState(9);
    system->Initialize();
    const int first = system->BodyMaterialIndex();
    // Seeding again with the same number must repeat the draw, which holds only while Initialize
    // takes its start from engine::Random.
    engine::Random::InitState(9);
    system->Initialize();
    EXPECT_EQ(system->BodyMaterialIndex(), first);
}

TEST_F(EnemyAISystemTest, AnEmptyMaterialListRefusesToHandOut) {
    // Only the heads are emptied. Initialize must still get through, leaving the head position at
    // 0, and the error comes when a head is asked for, while the bodies keep working.
    system->enemyHeadMaterials.clear();
    system->Initialize();
    EXPECT_EQ(system->HeadMaterialIndex(), 0);
    EXPECT_THROW(system->GetHeadMaterial(), engine::IndexError);
    EXPECT_NO_THROW(system->GetBodyMaterial());
}

TEST_F(EnemyAISystemTest, EachSkinShowsExactlyOneModelAndTakesTheNextMaterials) {
    std::vector<EnemyRandomSkin*> skins;
    for (int i = 0; i < 3; ++i) skins.push_back(&AddOpponent("Opponent" + std::to_string(i)));
    system->Initialize();
    // Has to follow Initialize, which draws start positions of its own and would overwrite these.
    system->SetMaterialIndices(2, 1);
    std::set<std::string> shown;
    for (EnemyRandomSkin* skin : skins) {
        // Each call takes one body and one head from the shared positions, so the order of this
        // loop decides who gets what: Body0 with Head0, Body1 with Head1, Body2 with Head0.
        skin->Initialize();
        int active = 0;
        for (const auto& bike : skin->bikes) {
            if (bike->activeSelf()) {
                ++active;
                shown.insert(bike->name());
            }
        }
        EXPECT_EQ(active, 1);
    }
    for (int i = 0; i < 3; ++i) {
        const engine::MeshRenderer& rider = skins[i]->characterSkinnedMeshRenderer.Checked();
        EXPECT_EQ(rider.material(0), system->enemyBodyMaterials[i]);
        // Three riders share two heads, so the third is back at index 0.
        EXPECT_EQ(rider.material(1), system->enemyHeadMaterials[i % 2]);
    }
    // Over many draws every shape turns up.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // The same skin is initialised again under 30 different seeds; names already gathered from
        // the three opponents stay in the set.
        engine::Random::InitState(seed);
        skins[0]->Initialize();
        for (const auto& bike : skins[0]->bikes) {
            if (bike->activeSelf()) shown.insert(bike->name());
        }
    }
    EXPECT_EQ(shown.size(), 3u);
}

// Slot 0 of the rider carries the body material and slot 1 the head, so the mesh needs exactly two
// sub-meshes for both to show.
TEST_F(EnemyAISystemTest, TheHeadIsTheRidersSecondSubMeshSoItShowsTheSkinsHeadMaterial) {
    EnemyRandomSkin& skin = AddOpponent("Opponent");
    system->Initialize();
    skin.Initialize();
    world.app.RunFrames(1);
    const engine::MeshRenderer& rider = skin.characterSkinnedMeshRenderer.Checked();
    ASSERT_NE(rider.mesh, nullptr);
    EXPECT_EQ(rider.mesh->subMeshCount(), 2);
    // The start position is random here, so the test asks only that the material comes from the
    // head list.
    EXPECT_THAT(system->enemyHeadMaterials, ::testing::Contains(rider.material(1)));
    // The search counts the rider's own renderer too, so a size of 1 means that no child adds
    // another.
    EXPECT_EQ(rider.gameObject().GetComponentsInChildren<engine::MeshRenderer>().size(), 1u)
        << "no second renderer draws the head";
}

// Pins the order inside the skin's Initialize: the model is chosen before the rider is touched, so
// even when the missing rider throws, exactly one model is left showing.
TEST_F(EnemyAISystemTest, ASkinWithoutItsRiderFailsAfterChoosingTheModel) {
    EnemyRandomSkin& skin = AddOpponent("Opponent");
    skin.characterSkinnedMeshRenderer = nullptr;
    system->Initialize();
    EXPECT_THROW(skin.Initialize(), engine::NullReferenceError);
    int active = 0;
    for (const auto& bike : skin.bikes) active += bike->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
}

}  // namespace
