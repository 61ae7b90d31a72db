// What every scene shows, as the real builders make it: the road and its world, the sky and light,
// the cars, the pickups and the effects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/core/errors.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/physics/mesh_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/world_text.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/spline_computer.h"
#include "game/content/car_models.h"
#include "game/content/content.h"
#include "game/content/effect_templates.h"
#include "game/content/level_file.h"
#include "game/content/race_templates.h"
#include "game/content/scenery/props.h"
#include "game/content/scenery/track_look.h"
#include "game/race/environment_controller.h"
#include "game/race/environment_info.h"
#include "support/game_world.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;
using game::content::LevelFile;

// Each name becomes one instance of the LevelLookTest cases below. Sorting keeps their order the
// same on every file system.
std::vector<std::string> ShippedLevelNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELLOX_ASSET_DIR) / "levels")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The distinct things a frame draws: one per mesh (or mesh source), sub-mesh and material of the active
// renderers; renderers that share all three draw as one instanced batch.
size_t DrawnBatches(const engine::Scene& scene) {
    // The set does the counting: forty trees with one mesh and one material add a single entry,
    // while one mesh with two sub-meshes adds two.
    std::set<std::tuple<const void*, int, const void*>> batches;
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>()) {
            if (!renderer->enabled()) continue;
            uint64_t revision = 0;
            // A renderer fed by a source is identified by the mesh that source gives at present.
            // The revision is only there to satisfy the call.
            const void* mesh = renderer->hasSource() ? static_cast<const void*>(renderer->CurrentMesh(revision))
                                                     : renderer->mesh.get();
            if (!mesh) continue;
            // What comes from a source is counted as a single sub-mesh.
            const int slots = renderer->mesh ? renderer->mesh->subMeshCount() : 1;
            for (int slot = 0; slot < slots; ++slot) {
                // Sub-meshes beyond the last material share that material: with three sub-meshes
                // and two materials the slots use 0, 1 and 1.
                batches.emplace(mesh, slot, renderer->material(std::min(slot, static_cast<int>(renderer->materials().size()) - 1)).get());
            }
        }
    }
    return batches.size();
}

class LevelLookTest : public ::testing::TestWithParam<std::string> {
protected:
    // A level scene, or a template placed into a scene of its own, as the game builds either.
    GameObject& Build(const std::string& name) {
        // Templates need a scene to stand in, so an empty one is registered and loaded for them;
        // level scenes load directly under their own name.
        if (engine::Templates::Has(name)) {
            engine::SceneManager::Register("Holder", "", [](engine::Scene&) {});
            engine::Ref<engine::Scene> holder = engine::SceneManager::LoadScene("Holder");
            return engine::Templates::InstantiateInScene(engine::Templates::Get(name), *holder);
        }
        engine::Ref<engine::Scene> scene = engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
        EXPECT_TRUE(scene) << name;
        return scene->GetRoot(0);
    }
    testing_support::GameWorld world;
};

TEST_P(LevelLookTest, RoadBedBarriersGroundAndEveryPropAreDrawn) {
    const LevelFile& file = engine::Assets::Load<LevelFile>("levels/" + GetParam());
    GameObject& root = Build(GetParam());
    // These two get their mesh from a generator, so the ribbon is asked for through CurrentMesh
    // and `mesh` is not looked at.
    for (const char* path : {"Road", "RoadBed/Look"}) {
        auto* renderer = root.FindChild(path)->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << path;
        uint64_t revision = 0;
        EXPECT_TRUE(renderer->hasSource()) << path << " draws its path generator's ribbon";
        ASSERT_NE(renderer->CurrentMesh(revision), nullptr);
        EXPECT_GT(renderer->CurrentMesh(revision)->triangleCount(), 100u) << path;
    }
    EXPECT_NE(root.FindChild("Road")->GetComponent<MeshRenderer>()->material()->mainTexture, nullptr);
    // Unlike the ribbons above, these carry a finished mesh of their own.
    for (const char* path : {"BarrierBlocks", "GroundLook"}) {
        auto* renderer = root.FindChild(path)->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << path;
        ASSERT_NE(renderer->mesh, nullptr) << path;
        EXPECT_GT(renderer->mesh->triangleCount(), 100u) << path;
    }

    // The ground reaches past the fog's end from every part of the track.
    const engine::SplineComputer& track = *root.FindChild("TrackSpline")->GetComponent<engine::SplineComputer>();
    // The bounds come from the mesh's own points and are compared with world positions below, so
    // the check takes the ground object to stand unmoved at the origin.
    const engine::MeshBounds land = root.FindChild("GroundLook")->GetComponent<MeshRenderer>()->mesh->CalculateBounds();
    const auto* light = root.GetComponentInChildren<engine::SceneLighting>();
    ASSERT_NE(light, nullptr);
    engine::SplineSample sample;
    // Every 25th sample is tried, against the land's low edge in x and its high edge in z.
    for (int i = 0; i < track.sampleCount(); i += 25) {
        track.GetSample(i, sample);
        EXPECT_LT(land.min.x, sample.position.x - light->fogEnd);
        EXPECT_GT(land.max.z, sample.position.z + light->fogEnd);
    }

    GameObject& decoration = *root.FindChild("Decoration");
    ASSERT_GT(decoration.childCount(), 0u);
    std::set<const engine::Mesh*> kinds;
    for (size_t i = 0; i < decoration.childCount(); ++i) {
        GameObject& prop = decoration.GetChild(i);
        auto* renderer = prop.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << prop.name();
        ASSERT_NE(renderer->mesh, nullptr) << prop.name();
        // Props of one kind point to the same mesh, so the number of distinct pointers is the
        // number of kinds.
        kinds.insert(renderer->mesh.get());
        engine::SplineSample nearest;
        // Finds the point of the track closest to the prop, wherever along the race that is.
        track.Project(prop.transform().position(), nearest);
        Vec3 off = prop.transform().position() - nearest.position;
        // Measured on the flat: with the height left in, a prop close to the road but far below it
        // would pass for a distant one.
        off.y = 0.0f;
        // With a road width of 17 a prop has to stand more than 22 units from the centre line.
        EXPECT_GT(glm::length(off), file.roadWidth + 5.0f) << prop.name() << " stands on the road or its bed";
    }
    EXPECT_GE(kinds.size(), 2u) << "a level has a few kinds of props";
    EXPECT_LE(kinds.size(), 4u) << "each kind is one shared mesh";
}

// The scenery only the GPU reads gives its arrays up in a window; without one (a headless race, these
// tests) nothing frees them. Nothing the physics reads is draw-only or shared with a drawn mesh.
TEST_P(LevelLookTest, SceneryIsDrawOnlyWholeWithoutAWindowAndNeverAColliderMesh) {
    GameObject& root = Build(GetParam());
    std::set<const engine::Mesh*> drawn;
    // Inactive renderers are included, since a hidden object sharing a collider's mesh would be
    // just as wrong as a visible one.
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->mesh) drawn.insert(renderer->mesh.get());
    }
    // The two single objects come first and each prop is added after them, so one loop holds them
    // all to the same rules.
    std::vector<GameObject*> scenery = {root.FindChild("BarrierBlocks"), root.FindChild("GroundLook")};
    GameObject& decoration = *root.FindChild("Decoration");
    for (size_t i = 0; i < decoration.childCount(); ++i) scenery.push_back(&decoration.GetChild(i));
    for (GameObject* object : scenery) {
        ASSERT_NE(object, nullptr);
        const engine::Mesh& mesh = *object->GetComponent<MeshRenderer>()->mesh;
        EXPECT_TRUE(mesh.drawOnly) << object->name();
        EXPECT_FALSE(mesh.released()) << object->name();
        EXPECT_GT(mesh.positions.size(), 0u) << object->name();
        // One colour for each vertex, so that both arrays can be read with the same index.
        EXPECT_EQ(mesh.colors.size(), mesh.vertexCount()) << object->name();
    }
    const auto colliders = root.GetComponentsInChildren<engine::MeshCollider>(true);
    // Without this, a level that had lost its colliders would pass the loop below with nothing
    // checked.
    ASSERT_GE(colliders.size(), 2u) << "the road's bed and the barriers";
    for (engine::MeshCollider* collider : colliders) {
        const engine::Mesh& mesh = *collider->sharedMesh();
        EXPECT_FALSE(mesh.drawOnly) << collider->gameObject().name();
        // Compares addresses, not shapes. A collider may look just like a drawn mesh, but it must
        // be a separate object: the arrays of a shared one would go at the upload and leave the
        // physics nothing to read.
        EXPECT_EQ(drawn.count(&mesh), 0u) << collider->gameObject().name() << " shares a drawn mesh";
        EXPECT_GT(mesh.positions.size(), 0u);
    }
}

// The drawn ground never shows through the road or its shoulder, on hills and banked curves too.
TEST_P(LevelLookTest, TheGroundLiesBelowTheRoadAndItsShoulderEverywhere) {
    const LevelFile& file = engine::Assets::Load<LevelFile>("levels/" + GetParam());
    GameObject& root = Build(GetParam());
    const engine::SplineComputer& track = *root.FindChild("TrackSpline")->GetComponent<engine::SplineComputer>();
    const engine::Mesh& land = *root.FindChild("GroundLook")->GetComponent<MeshRenderer>()->mesh;
    // Half the strip that is checked, measured from the centre line to either side: 22 units for a
    // road width of 17.
    const float bed = file.roadWidth + 5.0f;
    int checked = 0;
    for (const Vec3& point : land.positions) {
        engine::SplineSample nearest;
        track.Project(point, nearest);
        const Vec3 off = point - nearest.position;
        // The signed distance to the side of the track, positive towards the right.
        const float across = glm::dot(off, nearest.right);
        // Keeps the points that lie abreast of their nearest sample and within the bed. With a bed
        // of 22, a point 10 across and 0.2 along is checked, one 30 across is not. More than 1
        // along means the point is not beside the sample, as happens past the ends of the track.
        if (std::abs(across) > bed || std::abs(glm::dot(off, nearest.forward)) > 1.0f) continue;
        // Follows the banking: where `right` rises by 0.1 per unit, the road 10 units to the right
        // is 1 unit higher than at its centre.
        const float surface = (nearest.position + nearest.right * across).y;
        // Half a unit of clearance is asked for, not merely a lower point.
        EXPECT_LT(point.y, surface - 0.5f) << GetParam() << " at " << point.x << ", " << point.z;
        ++checked;
    }
    // A grid too coarse to put points under the track would otherwise pass without a single
    // comparison.
    EXPECT_GT(checked, 10) << "the grid has points under the track";
}

TEST_P(LevelLookTest, TheSkyAndTheLightTakeTheLevelsColours) {
    const LevelFile& file = engine::Assets::Load<LevelFile>("levels/" + GetParam());
    GameObject& root = Build(GetParam());
    // The sky belongs to the scene and not to the level's root object, so it is reached through
    // `scene()`.
    const engine::MaterialRef& sky = root.scene()->skybox;
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->shading, engine::ShadingModel::Sky);
    // Compared exactly, because the colours should arrive from the file as they are, with no
    // arithmetic on the way.
    EXPECT_EQ(sky->GetColor("_TopColor"), file.sky.top);
    EXPECT_EQ(sky->GetColor("_BottomColor"), file.sky.bottom);

    const auto lights = root.GetComponentsInChildren<engine::SceneLighting>();
    ASSERT_EQ(lights.size(), 1u);
    const engine::SceneLighting& light = *lights[0];
    // The fog takes the sky's lower colour, so that what fades out in the distance melts into the
    // horizon.
    EXPECT_EQ(light.fogColor, file.sky.bottom);
    // Allows a fog start from 130 to 170.
    EXPECT_NEAR(light.fogStart, 150.0f, 20.0f);
    EXPECT_GE(light.fogEnd, 500.0f);
    EXPECT_LE(light.fogEnd, 700.0f);
    for (const engine::Color& ambient : {light.ambientSky, light.ambientGround}) {
        // Three channels added up: a grey of just over 0.1 in each is enough.
        EXPECT_GT(ambient.r + ambient.g + ambient.b, 0.3f) << "shadows are never black";
    }
    // The light from above has to be the stronger, so that upward faces look brighter than those
    // turned to the ground.
    EXPECT_GT(light.ambientSky.r + light.ambientSky.g + light.ambientSky.b,
              light.ambientGround.r + light.ambientGround.g + light.ambientGround.b);

    // High, and behind the chase camera's left at the start: it shines forward and to the right.
    const engine::SplineSample start = root.GetComponentInChildren<engine::SplineComputer>()->Evaluate(file.start.percent);
    const Vec3 sun = light.sunDirection();
    // The vector points the way the light travels, so a sun overhead has a negative y. For a unit
    // vector, -0.6 puts the sun about 37 degrees or more above the horizon.
    EXPECT_LT(sun.y, -0.6f);
    // Positive along both axes means the light comes from behind and from the left of a car on the
    // grid.
    EXPECT_GT(glm::dot(sun, start.forward), 0.2f);
    EXPECT_GT(glm::dot(sun, start.right), 0.1f);
}

TEST_P(LevelLookTest, SomeOfTheTrackIsMarkedAsCurvesAndSomeAsStraights) {
    GameObject& root = Build(GetParam());
    const engine::SplineComputer& track = *root.GetComponentInChildren<engine::SplineComputer>();
    int curves = 0;
    // Classifies each sample by itself. The barrier's paint is expected to follow the same split
    // into curves and straights, so a level where nearly all samples fall on one side would lose
    // the contrast.
    for (int i = 0; i < track.sampleCount(); ++i) curves += game::content::scenery::IsCurve(track, i) ? 1 : 0;
    // Converted first, since dividing two integers would give 0 for any share below 1.
    const double share = static_cast<double>(curves) / track.sampleCount();
    EXPECT_GT(share, 0.1) << GetParam() << ": " << share << " of it curves";
    EXPECT_LT(share, 0.97) << GetParam() << ": " << share << " of it curves";
}

// Renderers count whether or not the camera would see them, so the number is an upper bound on
// what one view of the freshly built level draws.
TEST_P(LevelLookTest, ARaceDrawsWithinTheBudgetOfBatches) {
    GameObject& root = Build(GetParam());
    // Everything but the particles and text, which draw in a handful of batches of their own.
    EXPECT_LE(DrawnBatches(*root.scene()), 110u);
}

// The level's name becomes the last part of the test's name, so a failure says at once which level
// it is.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLookTest, ::testing::ValuesIn(ShippedLevelNames()),
                         [](const auto& info) { return info.param; });

// The final's stands by the finish turn their seats to the track.
TEST(FinishLookTest, TheFinalsStandsFaceTheTrack) {
    testing_support::GameWorld world;
    engine::Ref<engine::Scene> scene = engine::SceneManager::LoadScene("Level08", engine::LoadSceneMode::Single);
    GameObject& root = scene->GetRoot(0);
    const engine::SplineComputer& track = *root.FindChild("TrackSpline")->GetComponent<engine::SplineComputer>();
    // The shared mesh of a stand serves as its mark: a prop is a stand if it points to this very
    // mesh.
    const auto stand = game::content::scenery::Shape(game::content::scenery::Prop::Stand).mesh;
    int stands = 0;
    for (MeshRenderer* prop : root.FindChild("Decoration")->GetComponentsInChildren<MeshRenderer>()) {
        if (prop->mesh != stand) continue;
        ++stands;
        const Vec3 at = prop->transform().position();
        Vec3 toward = track.Project(at).position - at;
        // Only the heading matters, so the difference in height is dropped before the vector is
        // normalised.
        toward.y = 0.0f;
        // The seats face the prop's own negative x axis; the rotation turns that direction into
        // the world.
        const Vec3 seats = prop->transform().rotation() * Vec3(-1.0f, 0.0f, 0.0f);
        // A cosine above 0.95 keeps the seats within about 18 degrees of the nearest point of the
        // track.
        EXPECT_GT(glm::dot(glm::normalize(toward), seats), 0.95f) << prop->gameObject().name();
    }
    // The loop skips whatever is not a stand, so without a count a level with none would pass.
    EXPECT_GT(stands, 0);
}

class RaceLookTest : public ::testing::Test {
protected:
    // `world` is a member without an initialiser here, so it is complete before this body runs and
    // the level loads into it.
    RaceLookTest() {
        scene = engine::SceneManager::LoadScene("Level01", engine::LoadSceneMode::Single);
        root = &scene->GetRoot(0);
    }
    // The opponents are the direct children of one object, in child order.
    std::vector<GameObject*> Opponents() const {
        std::vector<GameObject*> cars;
        GameObject* system = root->FindChild("EnemyAISystem");
        for (size_t i = 0; i < system->childCount(); ++i) cars.push_back(&system->GetChild(i));
        return cars;
    }
    // Found by tag among the root's direct children. It throws when there is none, because a
    // reference has no empty value to return.
    GameObject& Player() const {
        for (size_t i = 0; i < root->childCount(); ++i) {
            if (root->GetChild(i).tag() == "Player") return root->GetChild(i);
        }
        throw engine::KeyError("no player's car in the level");
    }
    // The first material of the body is the paint. The tests compare the cars by it.
    static engine::MaterialRef Body(GameObject& car) {
        return car.FindChild("CarModel/Body")->GetComponent<MeshRenderer>()->material(0);
    }
    testing_support::GameWorld world;
    engine::Ref<engine::Scene> scene;
    // Points into the scene and does not own it; `scene` is held beside it for as long as the test
    // runs.
    GameObject* root = nullptr;
};

TEST_F(RaceLookTest, EveryRiderIsOneRendererWithBodyAndHeadSubMeshes) {
    std::vector<GameObject*> cars = Opponents();
    cars.push_back(&Player());
    for (GameObject* car : cars) {
        // The search runs below the seat only, so the parts of the car itself do not count.
        const auto renderers = car->FindChild("CarModel/RiderSeat")->GetComponentsInChildren<MeshRenderer>();
        ASSERT_EQ(renderers.size(), 1u) << car->name();
        EXPECT_EQ(renderers[0]->mesh->subMeshCount(), 2);
        EXPECT_EQ(renderers[0]->materials().size(), 2u);
        // Two sub-meshes under one material would draw head and body alike, so the two must be
        // different materials.
        EXPECT_NE(renderers[0]->material(0), renderers[0]->material(1));
    }
}

TEST_F(RaceLookTest, ThePlayersCarGlowsAndHasARimThatNoOpponentHas) {
    GameObject& player = Player();
    const engine::MaterialRef body = Body(player);
    // The sum of the three channels: a faint glow is enough, but the opponents below must have
    // exactly none.
    EXPECT_GT(body->emission().r + body->emission().g + body->emission().b, 0.05f);
    GameObject* rim = player.FindChild("CarModel/Body/Rim");
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->GetComponent<MeshRenderer>()->material()->shading, engine::ShadingModel::Unlit);

    // The spread between the strongest and the weakest channel: (0.9, 0.2, 0.1) gives 0.8 and any
    // grey gives 0.
    auto saturation = [](engine::Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    std::set<std::tuple<float, float, float>> paints;
    for (GameObject* car : Opponents()) {
        EXPECT_EQ(car->FindChild("CarModel/Body/Rim"), nullptr) << car->name();
        // Takes in inactive parts too, so a glow that is only switched off does not go unnoticed.
        for (MeshRenderer* part : car->GetComponentsInChildren<MeshRenderer>(true)) {
            for (const auto& material : part->materials()) {
                EXPECT_EQ(material->emission(), engine::Color::black()) << car->name() << " " << material->name();
            }
        }
        const engine::Color paint = Body(*car)->color();
        // A tuple gives the set the ordering it needs to tell paints apart.
        paints.emplace(paint.r, paint.g, paint.b);
        EXPECT_LT(saturation(paint), saturation(body->color())) << "the player's colour is the strongest";
    }
    // Equal paints collapse into one entry, so the sizes match only when no two opponents share a
    // colour.
    EXPECT_EQ(paints.size(), Opponents().size()) << "each opponent in its own paint";
}

TEST_F(RaceLookTest, CarsCastShadowsAndLieOnABlobShadow) {
    std::vector<GameObject*> cars = Opponents();
    cars.push_back(&Player());
    for (GameObject* car : cars) {
        GameObject& model = *car->FindChild("CarModel");
        EXPECT_NE(model.GetComponent<engine::BlobShadow>(), nullptr) << car->name();
        // One body and one tyre are looked at on each car, as a sample of the large and the small
        // parts.
        for (const char* part : {"Body", "WheelRL/Tyre"}) {
            EXPECT_TRUE(model.FindChild(part)->GetComponent<MeshRenderer>()->castShadows) << car->name() << " " << part;
        }
    }
}

TEST_F(RaceLookTest, ATakenCanistersGhostLetsTheRoadShowThrough) {
    GameObject& canister = engine::Templates::Instantiate(engine::Templates::Get(game::content::kNosCanisterTemplate));
    const engine::MaterialRef ghost = canister.FindChild("Ghost")->GetComponent<MeshRenderer>()->material();
    // Both halves are needed: without alpha blending the alpha is not used, and with an alpha of 1
    // the blended ghost would still cover the road.
    EXPECT_EQ(ghost->blend, engine::BlendMode::Alpha);
    EXPECT_LT(ghost->color().a, 0.8f);
    // The canister that can still be taken must stay solid, or it could be mistaken for its ghost.
    EXPECT_FALSE(canister.FindChild("Original")->GetComponent<MeshRenderer>()->material()->isTransparent());
}

TEST_F(RaceLookTest, PlaceLabelsAreSmallAndThePodiumsPlaceReadsFromAfar) {
    for (GameObject* car : Opponents()) {
        auto* label = car->FindChild("PlacementLabel")->GetComponent<engine::WorldText>();
        EXPECT_TRUE(label->faceCamera);
        // Bounded on both sides: legible from the car behind, yet not tall enough to cover it.
        EXPECT_GT(label->lineHeight(), 0.5f);
        EXPECT_LT(label->lineHeight(), 1.2f) << "a label never hides the car ahead of the camera";
    }
    auto* podium = root->FindChild("FinishShowRoom/ShowRoom/Placement")->GetComponent<engine::WorldText>();
    // The podium's text is held to a range that starts well above the labels' limit of 1.2.
    EXPECT_GT(podium->lineHeight(), 2.0f);
    EXPECT_LT(podium->lineHeight(), 5.0f) << "about the width of the podium";
}

TEST_F(RaceLookTest, TheCameraDrawsToJustPastWhereTheFogIsWhole) {
    // The live lens, not the camera's own setting, is what a frame is drawn with.
    world.RunSeconds(0.5);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* light = root->GetComponentInChildren<engine::SceneLighting>();
    ASSERT_NE(light, nullptr);
    // With a fog end of 600, the far plane has to lie between 700 and 1200.
    EXPECT_GT(camera->farClipPlane, light->fogEnd + 100.0f) << "nothing that shows is clipped";
    EXPECT_LT(camera->farClipPlane, light->fogEnd * 2.0f) << "the fogged far side of the level is not drawn";
}

TEST(RandomSkyTest, LaterLevelsPickASkyMaterialAndTheFogFollowsIt) {
    testing_support::GameWorld world;
    const auto& info = engine::Assets::Load<EnvironmentInfo>("managers/EnvironmentInfo");
    ASSERT_FALSE(info.SkyboxMaterials.empty());
    // Each sky in the list must use the sky shading, since whichever one is picked is put straight
    // into the scene.
    for (const auto& sky : info.SkyboxMaterials) EXPECT_EQ(sky->shading, engine::ShadingModel::Sky);

    // The saved level has to be set before the controller is initialised, as the choice of a sky
    // depends on it.
    engine::Prefs::SetInt("Level", EnvironmentController::kRandomSkyFromLevel);
    engine::Ref<engine::Scene> scene = engine::SceneManager::LoadScene("Level02", engine::LoadSceneMode::Single);
    auto* controller = scene->GetRoot(0).GetComponentInChildren<EnvironmentController>();
    ASSERT_NE(controller, nullptr);
    // Called by hand, since this test loads the scene and runs no frames.
    controller->Initialize();
    const engine::MaterialRef& sky = scene->skybox;
    // Which sky is chosen is left to chance, so the test asks only that it is one of the listed
    // materials.
    EXPECT_NE(std::find(info.SkyboxMaterials.begin(), info.SkyboxMaterials.end(), sky), info.SkyboxMaterials.end());
    // A sky other than the level's own brings its own lower colour, and a fog left at the old one
    // would show a seam at the horizon.
    EXPECT_EQ(controller->lighting->fogColor, sky->GetColor("_BottomColor"));
}

TEST(EffectLookTest, EachEffectDrawsInItsOwnWay) {
    testing_support::GameWorld world;
    using engine::BlendMode;
    using engine::ParticleRenderMode;
    // One row for each effect: the function that builds it and the two settings that decide how
    // its particles look.
    struct Case {
        const char* name;
        void (*build)(GameObject&);
        ParticleRenderMode mode;
        BlendMode blend;
    };
    const Case cases[] = {
        {"sparks", &game::content::BuildSparkEffect, ParticleRenderMode::Stretched, BlendMode::Additive},
        {"nos smoke", &game::content::BuildExhaustSmoke, ParticleRenderMode::Billboard, BlendMode::Additive},
        {"speed lines", &game::content::BuildSpeedLines, ParticleRenderMode::Stretched, BlendMode::Additive},
        {"tyre smoke", &game::content::BuildTyreSmoke, ParticleRenderMode::Billboard, BlendMode::Alpha},
        {"start smoke", &game::content::BuildStartSmoke, ParticleRenderMode::Billboard, BlendMode::Alpha},
    };
    // The effects need a scene to hold their objects but nothing else in it, so an empty one is
    // registered.
    engine::SceneManager::Register("Effects", "", [](engine::Scene&) {});
    engine::Ref<engine::Scene> scene = engine::SceneManager::LoadScene("Effects");
    for (const Case& c : cases) {
        GameObject& object = scene->CreateGameObject(c.name);
        // The builder fills in the object it is given, so each effect gets a fresh one under its
        // own name.
        c.build(object);
        const auto* system = object.GetComponent<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr) << c.name;
        EXPECT_EQ(system->rendering.mode, c.mode) << c.name;
        EXPECT_EQ(system->rendering.blend, c.blend) << c.name;
    }
}

TEST(ChapterMapLookTest, TheMapHasItsSkyLightGroundAndDrawnPaths) {
    testing_support::GameWorld world;
    engine::Ref<engine::Scene> scene = engine::SceneManager::LoadScene("ChapterMapScene", engine::LoadSceneMode::Single);
    // The scene is dereferenced on the next line, so a failed load has to end the test here.
    ASSERT_TRUE(scene);
    ASSERT_NE(scene->skybox, nullptr);
    EXPECT_EQ(scene->skybox->shading, engine::ShadingModel::Sky);
    GameObject& root = scene->GetRoot(0);
    EXPECT_EQ(root.GetComponentsInChildren<engine::SceneLighting>().size(), 1u);
    EXPECT_NE(root.FindChild("MapGround")->GetComponent<MeshRenderer>()->mesh, nullptr);
    // The land and the islands are for the GPU alone, whole until a window uploads them.
    for (const char* path : {"MapGround", "Islands/Shore0", "Islands/Island2"}) {
        const auto& mesh = root.FindChild(path)->GetComponent<MeshRenderer>()->mesh;
        EXPECT_TRUE(mesh->drawOnly) << path;
        // Arrays given up at an upload would leave fewer positions than vertices, so equal numbers
        // mean the mesh is intact.
        EXPECT_EQ(mesh->positions.size(), mesh->vertexCount()) << path;
    }
    // Inactive paths are looked at as well, so a stretch of the map that is not showing yet is
    // still known to be drawable.
    for (engine::PathGenerator* path : root.GetComponentsInChildren<engine::PathGenerator>(true)) {
        auto* renderer = path->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->hasSource());
    }
}

// A straight run into a tight half circle: the barrier is grey along the straight and red and white
// around the bend.
TEST(BarrierLookTest, CurvesAreRedAndWhiteAndStraightsGrey) {
    testing_support::GameWorld world;
    engine::SceneManager::Register("Track", "", [](engine::Scene&) {});
    engine::Ref<engine::Scene> scene = engine::SceneManager::LoadScene("Track");
    auto& track = scene->CreateGameObject("Track").AddComponent<engine::SplineComputer>();
    std::vector<engine::SplineComputer::Point> points;
    // Seven points 30 units apart run straight along z, from 0 to 180.
    for (int i = 0; i <= 6; ++i) points.push_back({Vec3(0.0f, 0.0f, i * 30.0f)});
    for (int i = 1; i <= 8; ++i) {
        // The half circle has a radius of 40 around (40, 180): at i = 4 it reaches (40, 220), at i
        // = 8 it ends at (80, 180). It starts at 1 because i = 0 would repeat the last point of
        // the straight.
        const float a = 3.14159265f * i / 8.0f;
        points.push_back({Vec3(40.0f - 40.0f * std::cos(a), 0.0f, 180.0f + 40.0f * std::sin(a))});
    }
    track.SetPoints(points);
    track.SetSampleRate(12);
    const auto mesh = game::content::scenery::BarrierMesh(track, 10.0f);
    // Gathers the distinct side-face colours of the vertices inside a window in z and below a
    // limit in x. The set compares colours exactly, so its size is the number of paints.
    auto colourNear = [&](float zMin, float zMax, float xMax) {
        std::set<std::tuple<float, float, float>> colours;
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            const Vec3& p = mesh->positions[i];
            const engine::Color& c = mesh->colors[i];
            // The top faces are lightened and the footing is dark: the side faces tell the paint.
            if (p.z > zMin && p.z < zMax && p.x < xMax && std::abs(mesh->normals[i].y) < 0.5f) colours.emplace(c.r, c.g, c.b);
        }
        return colours;
    };
    // The window ends 40 units before the bend begins at z = 180, which keeps the curve's paint
    // out of it.
    const auto straight = colourNear(20.0f, 140.0f, 20.0f);
    ASSERT_EQ(straight.size(), 1u);
    const auto [r, g, b] = *straight.begin();
    // Red and green nearly equal rules out the red paint, whatever the shade of grey.
    EXPECT_NEAR(r, g, 0.05f) << "grey";
    // Starts 15 units into the bend and reaches past its furthest point at z = 220, so the
    // straight is left out.
    const auto bend = colourNear(195.0f, 260.0f, 100.0f);
    EXPECT_EQ(bend.size(), 2u) << "two paints in turns";
    // In white the channels are nearly level, so a red that leads green by more than 0.4 can only
    // be the other paint.
    EXPECT_TRUE(std::any_of(bend.begin(), bend.end(), [](const auto& c) { return std::get<0>(c) > std::get<1>(c) + 0.4f; }))
        << "one of them red";
}

TEST(AsphaltTest, GreyGrainWithWhiteEdgeLinesAndACentreDashOverAThirdOfARepeat) {
    const engine::TextureRef asphalt = game::content::scenery::AsphaltTexture();
    // Turns fractions of the texture into a pixel, so the checks do not depend on its size. On a
    // width of 256, u = 0.5 is column 128. Both fractions must stay below 1, where the index would
    // run past the last pixel.
    auto at = [&](float u, float v) {
        return asphalt->GetPixel(static_cast<int>(u * asphalt->width), static_cast<int>(v * asphalt->height));
    };
    auto luminance = [](engine::Color c) { return (c.r + c.g + c.b) / 3.0f; };
    // A spot between the edge line and the centre: bare asphalt, dark but not black.
    EXPECT_GT(luminance(at(0.3f, 0.6f)), 0.2f);
    EXPECT_LT(luminance(at(0.3f, 0.6f)), 0.4f);
    // Same column, two heights: v = 0.15 falls in the dash that fills the first third of a repeat,
    // v = 0.6 in the gap after it.
    EXPECT_GT(luminance(at(0.5f, 0.15f)), 0.8f) << "the dash";
    EXPECT_LT(luminance(at(0.5f, 0.6f)), 0.4f) << "the gap after it";
    EXPECT_GT(luminance(at(0.032f, 0.7f)), 0.8f) << "the left edge line";
    // The mirror image of the left line: 1 - 0.032 = 0.968.
    EXPECT_GT(luminance(at(0.968f, 0.7f)), 0.8f) << "the right edge line";
    // Compared with the open asphalt at the same height instead of a fixed number, so the strip
    // only has to be the darker of the two.
    EXPECT_LT(luminance(at(0.005f, 0.7f)), luminance(at(0.3f, 0.7f))) << "the darker strip at the barrier";
}

}  // namespace
