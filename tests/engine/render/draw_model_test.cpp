// What the renderer reads: sub-meshes, generated textures, meshes that change in place, and the
// registry of what is enabled.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/draw_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/texture.h"
#include "engine/render/world_text.h"
#include "render_test_support.h"

namespace engine {
namespace {

// The unit box spans y from -0.5 to 0.5, and the ball of radius 0.5 moved up by 2 spans 1.5 to
// 2.5. The two parts do not overlap in height, so a vertex's y tells which part it came from.
TEST(SubMeshes, CombinedPartsKeepTheirTrianglesInTheirOwnRanges) {
    auto box = BoxMesh(Vec3(1.0f));
    auto ball = SphereMesh(0.5f, 4, 6);
    const std::array<std::shared_ptr<const Mesh>, 2> parts{box, ball};
    const std::array<Mat4, 2> places{Mat4(1.0f), glm::translate(Mat4(1.0f), Vec3(0, 2, 0))};
    auto combined = CombineAsSubMeshes(parts, places);

    ASSERT_EQ(combined->subMeshCount(), 2);
    EXPECT_EQ(combined->vertexCount(), box->vertexCount() + ball->vertexCount());
    const SubMesh head = combined->subMesh(1);
    // Ranges follow the order of the parts, so the ball's indices begin right after the last index
    // of the box.
    EXPECT_EQ(head.indexStart, box->indices.size());
    EXPECT_EQ(head.indexCount, ball->indices.size());
    // The second part's vertices were moved up and its indices point at them.
    for (uint32_t i = head.indexStart; i < head.indexStart + head.indexCount; ++i) {
        // The ball's own indices start at 0 and have to be shifted by the box's vertex count;
        // unshifted ones would pick box vertices.
        EXPECT_GE(combined->indices[i], box->vertexCount());
        EXPECT_GT(combined->positions[combined->indices[i]].y, 1.4f);
    }
    const MeshBounds bounds = combined->CalculateBounds();
    // The lower bound comes from the box and the upper one from the moved ball, so the bounds must
    // cover both parts.
    EXPECT_FLOAT_EQ(bounds.min.y, -0.5f);
    EXPECT_FLOAT_EQ(bounds.max.y, 2.5f);
    EXPECT_THROW(combined->subMesh(2), IndexError);
}

TEST(SubMeshes, AMeshWithoutRangesIsOneSubMeshAndBadInputIsRefused) {
    auto box = BoxMesh(Vec3(1.0f));
    EXPECT_EQ(box->subMeshCount(), 1);
    // With no ranges set, sub-mesh 0 stands for the whole index list, so callers need no special
    // case.
    EXPECT_EQ(box->subMesh(0).indexCount, box->indices.size());
    const std::array<std::shared_ptr<const Mesh>, 2> withNull{box, nullptr};
    EXPECT_THROW(CombineAsSubMeshes(withNull), ArgumentError);
    const std::array<std::shared_ptr<const Mesh>, 1> one{box};
    // Places may be left out, as in the call above, but when given there must be one per part;
    // here two meet a single part.
    const std::array<Mat4, 2> twoPlaces{Mat4(1.0f), Mat4(1.0f)};
    EXPECT_THROW(CombineAsSubMeshes(one, twoPlaces), ArgumentError);
}

TEST(Textures, PixelsRoundTripAndStayInside) {
    Texture texture = Texture::Solid("grain", 4, 2, Color(0.5f, 0.25f, 1.0f, 1.0f));
    // Four bytes per pixel, so 4 by 2 pixels take 32 bytes.
    EXPECT_EQ(texture.byteSize(), 4u * 2u * 4u);
    texture.SetPixel(3, 1, Color(1.5f, -1.0f, 0.0f, 0.5f));  // clamped to bytes
    const Color corner = texture.GetPixel(3, 1);
    EXPECT_FLOAT_EQ(corner.r, 1.0f);
    EXPECT_FLOAT_EQ(corner.g, 0.0f);
    // 0.5 falls between two byte values, 127 and 128 of 255, so it comes back only to within one
    // step. The clamped 1.0 and 0.0 are exact.
    EXPECT_NEAR(corner.a, 0.5f, 1.0f / 255.0f);
    EXPECT_NEAR(texture.GetPixel(0, 0).g, 0.25f, 1.0f / 255.0f);
    // The width is 4, so x runs from 0 to 3. Column 4 would otherwise land on the next row or past
    // the end of the pixels.
    EXPECT_THROW(texture.SetPixel(4, 0, Color::white()), ArgumentError);
    EXPECT_THROW(texture.GetPixel(0, -1), ArgumentError);
    EXPECT_THROW(Texture::Solid("none", 0, 1, Color::white()), ArgumentError);
}

// A mesh that grows in place, as a path along its clip range does.
class GrowingMesh : public Behaviour, public DynamicMeshSource {
public:
    // Applies a pending growth at most once: it adds one vertex, raises the revision and clears
    // the flag, so further calls return the mesh unchanged.
    const Mesh& CurrentMesh() override {
        if (pendingGrowth) {
            mesh.positions.push_back(Vec3(0.0f));
            ++revision;
            pendingGrowth = false;
        }
        return mesh;
    }
    // Does not apply pending growth, so the value is current only after CurrentMesh has run.
    uint64_t CurrentMeshRevision() const override { return revision; }
    Mesh mesh;
    uint64_t revision = 0;
    bool pendingGrowth = false;
};

class DrawModelTest : public render_test::SceneTest {};

// The renderer has to ask the source for its mesh first and its revision second. It must also
// notice when the source component is destroyed, since the pointer it was given then leads
// nowhere.
TEST_F(DrawModelTest, ARendererDrawsItsSourceUpToDateAndNothingOnceTheSourceIsGone) {
    GameObject& road = GameObject::Create("road");
    auto& source = road.AddComponent<GrowingMesh>();
    auto& renderer = road.AddComponent<MeshRenderer>();
    renderer.mesh = BoxMesh(Vec3(1.0f));  // the source wins over the shared mesh
    renderer.SetSource(&source);

    source.pendingGrowth = true;
    // Starts at 0, the revision before the growth, so reading it too early would show up as 0
    // instead of 1.
    uint64_t revision = 0;
    const Mesh* drawn = renderer.CurrentMesh(revision);
    EXPECT_EQ(drawn, &source.mesh);
    // The revision is read after the source brought its mesh up to date.
    EXPECT_EQ(revision, 1u);

    Object::DestroyImmediate(&source);
    // The box set above is still there, but the renderer does not fall back to it once a source
    // has been set.
    EXPECT_EQ(renderer.CurrentMesh(revision), nullptr);
}

// Without a source, the revision comes from the renderer's own field. Whoever edits the shared
// mesh has to raise it, as the mesh itself carries no count.
TEST_F(DrawModelTest, ASharedMeshIsDrawnWithTheRevisionItsOwnerSets) {
    auto& renderer = GameObject::Create("marks").AddComponent<MeshRenderer>();
    auto marks = std::make_shared<Mesh>();
    renderer.mesh = marks;
    renderer.meshRevision = 7;
    uint64_t revision = 0;
    EXPECT_EQ(renderer.CurrentMesh(revision), marks.get());
    EXPECT_EQ(revision, 7u);
}

// Adding a renderer must not create the registry as a side effect, so a scene that is never drawn
// does without one.
TEST_F(DrawModelTest, NoRegistryIsKeptUntilARendererAsksForOne) {
    GameObject::Create("car").AddComponent<MeshRenderer>();
    EXPECT_EQ(DrawRegistry::Find(), nullptr);
    EXPECT_EQ(SceneLighting::Current(), nullptr);
}

TEST_F(DrawModelTest, TheRegistryGathersWhatIsEnabledAndFollowsEnableAndDisable) {
    GameObject& car = GameObject::Create("car");
    auto& body = car.AddComponent<MeshRenderer>();
    GameObject& hidden = GameObject::Create("hidden");
    hidden.AddComponent<MeshRenderer>();
    // Deactivated before the registry is first asked for, so this renderer must be left out when
    // the registry gathers what already exists.
    hidden.SetActive(false);
    car.AddComponent<BlobShadow>();

    DrawRegistry& registry = app.System<DrawRegistry>();
    ASSERT_EQ(registry.meshRenderers().size(), 1u);
    EXPECT_EQ(registry.meshRenderers()[0], &body);
    EXPECT_EQ(registry.blobShadows().size(), 1u);

    // Added after the registry exists, so it has to arrive by being enabled rather than by the
    // first gathering.
    auto& label = GameObject::Create("label").AddComponent<WorldText>();
    EXPECT_EQ(registry.worldTexts().size(), 1u);
    hidden.SetActive(true);
    EXPECT_EQ(registry.meshRenderers().size(), 2u);
    // Disables the component alone while its object stays active; the registry has to follow both
    // kinds of switch.
    body.SetEnabled(false);
    EXPECT_EQ(registry.meshRenderers().size(), 1u);
    // Destroying the object takes its component along, and the registry must drop the pointer
    // before anyone draws it.
    Object::DestroyImmediate(&label.gameObject());
    EXPECT_TRUE(registry.worldTexts().empty());

    auto& day = GameObject::Create("day").AddComponent<SceneLighting>();
    auto& dusk = GameObject::Create("dusk").AddComponent<SceneLighting>();
    // Both lightings are enabled and the later one wins. When it goes inactive, the earlier one
    // takes over again, so it must not have been forgotten.
    EXPECT_EQ(SceneLighting::Current(), &dusk);
    dusk.gameObject().SetActive(false);
    EXPECT_EQ(SceneLighting::Current(), &day);
}

}  // namespace
}  // namespace engine
