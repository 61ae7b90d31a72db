// What the renderer keeps on the GPU and what a frame costs: culling counted, copies freed with
// their owners, dynamic meshes uploaded only when they change, items sharing mesh and material drawn
// as one, and nothing created per frame in a steady scene.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/dynamic_mesh_source.h"
#include "engine/render/primitive_meshes.h"
#include "gl_scene_fixture.h"

namespace render_gl_test {
namespace {

using engine::Color;
using engine::Vec3;

// A mesh that changes in place when the test says so.
class ChangingMesh : public engine::Behaviour, public engine::DynamicMeshSource {
public:
    // Changed in place, so its address stays the same while the component lives. The tests use
    // that address as the key for meshUploads.
    engine::Mesh mesh;
    // Has to move with each change of the mesh, since the renderer decides by it whether to upload
    // again.
    uint64_t revision = 1;
    const engine::Mesh& CurrentMesh() override { return mesh; }
    uint64_t CurrentMeshRevision() const override { return revision; }

    // Rebuilds the mesh as a row of quads, each 2 wide and 2.5 apart, so gaps of 0.5 stay between
    // them. With a count of 2 the second quad spans x from 1.5 to 3.5, its base is 4 and its
    // indices are 4, 5, 6, 4, 6, 7.
    void SetQuads(int count) {
        mesh.Clear();
        for (int q = 0; q < count; ++q) {
            const auto base = static_cast<uint32_t>(mesh.positions.size());
            const float x = float(q) * 2.5f;
            mesh.positions.insert(mesh.positions.end(), {{x - 1, -1, 0}, {x - 1, 1, 0}, {x + 1, 1, 0}, {x + 1, -1, 0}});
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Raised last, once the mesh is whole; the first call takes it from 1 to 2.
        ++revision;
    }
};

// One item is placed per case, so visible and culled add up to 1. The sky is drawn too but is not
// counted as an item.
struct CullCase {
    // Becomes the end of the test's name, so GoogleTest needs it unique in the suite and made of
    // letters, digits or underscores.
    const char* label;
    Vec3 position;
    int visible;
    int culled;
};

class Culling : public GlSceneTest, public testing::WithParamInterface<CullCase> {};

TEST_P(Culling, ItemsOutsideTheViewAreDroppedAndCounted) {
    const CullCase& c = GetParam();
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeRenderer(engine::BoxMesh(Vec3(1)), MakeMaterial(Color::white()), c.position);
    DrawFrame();
    EXPECT_EQ(renderer().counters().itemsVisible, c.visible);
    EXPECT_EQ(renderer().counters().itemsCulled, c.culled);
}

// The straddling box is 1 deep and centred at z = -0.1, so it runs from -0.6 to 0.4: a test of the
// centre alone would drop it. The case at 2500 counts on the camera's default far plane being
// nearer than that.
INSTANTIATE_TEST_SUITE_P(Cases, Culling,
                         testing::Values(CullCase{"InFront", {0, 0, 10}, 1, 0}, CullCase{"Behind", {0, 0, -10}, 0, 1},
                                         CullCase{"FarToTheSide", {40, 0, 10}, 0, 1},
                                         CullCase{"BeyondTheFarPlane", {0, 0, 2500}, 0, 1},
                                         // Its centre is behind the camera, its end reaches into view.
                                         CullCase{"StraddlingTheCamera", {0, 0, -0.1f}, 1, 0}),
                         [](const testing::TestParamInfo<CullCase>& info) { return std::string(info.param.label); });

TEST_F(GlSceneTest, ALargeMeshScaledIntoViewIsNotCulledByItsLocalBox) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    // A small box moved off to the side, but scaled so that it reaches across the view.
    engine::MeshRenderer& wide = MakeRenderer(engine::BoxMesh(Vec3(1)), MakeMaterial(Color::white()), Vec3(30, 0, 10));
    // Spans x from -10 to 70 once scaled, which crosses the middle of the view. Unscaled it would
    // span 29.5 to 30.5 and be culled.
    wide.transform().SetLocalScale(Vec3(80, 1, 1));
    DrawFrame();
    EXPECT_EQ(renderer().counters().itemsVisible, 1);
}

TEST_F(GlSceneTest, AMeshFreedByItsOwnerFreesItsGpuCopyAtTheNextSweep) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    auto mesh = std::make_shared<engine::Mesh>(*QuadFacingMinusZ());
    auto texture = std::make_shared<engine::Texture>(engine::Texture::Solid("Grey", 4, 4, Color::gray()));
    engine::MaterialRef material = MakeMaterial(Color::white());
    material->mainTexture = texture;
    engine::MeshRenderer& item = MakeRenderer(mesh, material, Vec3(0));
    // Kept as a lookup key only. The mesh is gone by the end of the test, so this pointer must not
    // be dereferenced.
    const engine::Mesh* key = mesh.get();
    std::weak_ptr<const engine::Texture> textureAlive = texture;
    // From here the renderer component is the mesh's only owner, and the material holds the
    // texture. A reference left in the test would keep both alive and the sweep would have nothing
    // to free.
    mesh.reset();
    texture.reset();
    DrawFrame();
    ASSERT_EQ(renderer().meshUploads(key), 1);
    // Taken as a baseline, because the cache may hold more than this item's copies; the end of the
    // test compares against it.
    const size_t meshes = renderer().cachedMeshes();
    const size_t textures = renderer().cachedTextures();

    renderer().SweepCaches();
    EXPECT_EQ(renderer().meshUploads(key), 1) << "still owned by its renderer";

    engine::Object::DestroyImmediate(&item.gameObject());
    // The test holds the material as well as the component did, so both must let go before the
    // texture can expire.
    material.reset();
    ASSERT_TRUE(textureAlive.expired());
    DrawFrame();
    EXPECT_EQ(renderer().cachedMeshes(), meshes) << "freed at a sweep, not at once";
    renderer().SweepCaches();
    EXPECT_EQ(renderer().meshUploads(key), 0);
    EXPECT_EQ(renderer().cachedMeshes(), meshes - 1);
    EXPECT_EQ(renderer().cachedTextures(), textures - 1);
}

TEST_F(GlSceneTest, TheRendererSweepsByItselfEveryFewSeconds) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    engine::MeshRenderer& item = MakeRenderer(std::make_shared<engine::Mesh>(*QuadFacingMinusZ()),
                                              MakeMaterial(Color::white()), Vec3(0));
    const engine::Mesh* key = item.mesh.get();
    DrawFrame();
    ASSERT_EQ(renderer().meshUploads(key), 1);
    engine::Object::DestroyImmediate(&item.gameObject());
    // A full interval of frames reaches a sweep wherever the frame count stood when the item was
    // destroyed. No SweepCaches call here: the loop has to do it.
    for (int i = 0; i < engine::GlRenderer::kSweepIntervalFrames; ++i) app_->RunFrame();
    EXPECT_EQ(renderer().meshUploads(key), 0);
}

TEST_F(GlSceneTest, ADynamicSourceIsUploadedAgainOnlyWhenItsRevisionMoves) {
    MakeCamera({0, 0, -12}, {0, 0, 0});
    engine::GameObject& object = engine::GameObject::Create("Marks");
    auto& source = object.AddComponent<ChangingMesh>();
    source.SetQuads(2);
    auto& item = object.AddComponent<engine::MeshRenderer>();
    item.SetMaterial(0, MakeMaterial(Color::red(), engine::ShadingModel::Unlit));
    item.SetSource(&source);
    const engine::Mesh* key = &source.mesh;

    // Each DrawFrame draws twice, once in the loop and once by hand, so four draws share a single
    // upload.
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(renderer().meshUploads(key), 1);

    // Fewer quads fit the buffers it has: uploaded again, nothing created.
    source.SetQuads(1);
    DrawFrame();
    EXPECT_EQ(renderer().meshUploads(key), 2);
    EXPECT_EQ(renderer().counters().buffersCreated, 0);
    // One quad gives 2 triangles and the sky 1. A count still at 5 would mean that the old two
    // quads were drawn.
    EXPECT_EQ(renderer().counters().triangles, 2 + 1) << "the new mesh's triangles and the sky's";
    DrawFrame();
    EXPECT_EQ(renderer().meshUploads(key), 2);

    // A destroyed source draws nothing and its copy goes at the next sweep.
    engine::Object::DestroyImmediate(&source);
    // The MeshRenderer outlives its source here and must cope with a source that is gone.
    DrawFrame();
    EXPECT_EQ(renderer().counters().itemsVisible, 0);
    renderer().SweepCaches();
    renderer().SweepCaches();
    EXPECT_EQ(renderer().meshUploads(key), 0);
}

// Trunks and crowns are requested anew for each tree, so drawing them as one depends on
// CylinderMesh and SphereMesh handing out the same mesh for the same arguments.
TEST_F(GlSceneTest, ItemsSharingMeshAndMaterialAreDrawnAsOne) {
    MakeCamera({0, 10, -40}, {0, 0, 0});
    engine::MaterialRef bark = MakeMaterial(Color{0.5f, 0.3f, 0.1f, 1});
    engine::MaterialRef leaves = MakeMaterial(Color{0.1f, 0.6f, 0.1f, 1});
    for (int i = 0; i < 40; ++i) {
        // Eight trees to a row, five rows: x runs from -12 to 9 and z from 0 to 12. The camera
        // must see them all, or the count of 80 visible items fails.
        const Vec3 place(float(i % 8) * 3 - 12, 0, float(i / 8) * 3);
        MakeRenderer(engine::CylinderMesh(0.3f, 2), bark, place);
        MakeRenderer(engine::SphereMesh(1), leaves, place + Vec3(0, 1.5f, 0));
    }
    DrawFrame();
    EXPECT_EQ(renderer().counters().itemsVisible, 80);
    EXPECT_EQ(renderer().counters().drawCalls, 2 + 1) << "trunks, crowns and the sky";
}

// Mixes the kinds of item that could each need buffers: repeated boxes, a transparent sphere, a
// dynamic mesh whose revision stands still, and a blob shadow.
TEST_F(GlSceneTest, ASteadySceneCreatesNoGpuBufferPerFrame) {
    MakeCamera({0, 5, -20}, {0, 0, 0});
    MakeLighting({0.3f, -1, 0.2f});
    auto texture = std::make_shared<engine::Texture>(engine::Texture::Solid("Stripes", 8, 8, Color::white()));
    engine::MaterialRef road = MakeMaterial(Color::gray());
    road->mainTexture = texture;
    for (int i = 0; i < 30; ++i) MakeRenderer(engine::BoxMesh(Vec3(1)), road, Vec3(float(i) - 15, 0, 0));
    engine::MaterialRef glass = MakeMaterial(Color{1, 1, 1, 0.4f}, engine::ShadingModel::Lit, engine::BlendMode::Alpha);
    MakeRenderer(engine::SphereMesh(2), glass, Vec3(0, 2, -3));
    engine::GameObject& marks = engine::GameObject::Create("Marks");
    auto& source = marks.AddComponent<ChangingMesh>();
    source.SetQuads(3);
    auto& dynamic = marks.AddComponent<engine::MeshRenderer>();
    dynamic.SetMaterial(0, MakeMaterial(Color::black(), engine::ShadingModel::Unlit));
    dynamic.SetSource(&source);
    engine::GameObject& car = engine::GameObject::Create("Car");
    car.AddComponent<engine::BlobShadow>();

    // Frames to warm up: first uploads may create buffers here, and only the frames after them are
    // held to zero.
    for (int i = 0; i < 5; ++i) DrawFrame();
    for (int i = 0; i < 30; ++i) {
        DrawFrame();
        ASSERT_EQ(renderer().counters().buffersCreated, 0) << "frame " << i;
    }
    // Guards against passing on an empty picture, where no buffer would be created either.
    EXPECT_GT(renderer().counters().drawCalls, 3);
}

}  // namespace
}  // namespace render_gl_test
