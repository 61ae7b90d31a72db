// A draw-only mesh on a real context: its arrays go once uploaded, the picture stays the same, its GPU
// copy stays for as long as it lives, and a renderer that ends before it hands the arrays back.
#include <memory>

#include "engine/core/errors.h"
#include "gl_scene_fixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using render_gl_test::GlSceneTest;

// A lit, vertex-coloured, textured-coordinate mesh of two sub-meshes (two materials): a tilted quad
// and a triangle in front of it.
engine::Mesh TwoPartMesh(bool drawOnly) {
    engine::Mesh mesh;
    mesh.positions = {{-1.5f, -1.5f, 0.3f}, {-1.5f, 1.5f, -0.3f}, {1.5f, 1.5f, -0.3f}, {1.5f, -1.5f, 0.3f},
                      {-0.8f, -0.6f, -0.5f}, {0.0f, 0.8f, -0.5f}, {0.8f, -0.6f, -0.5f}};
    mesh.normals = {{0, 0.2f, -1}, {0, 0.2f, -1}, {0, 0.2f, -1}, {0, 0.2f, -1}, {-0.3f, 0, -1}, {0, 0, -1}, {0.3f, 0, -1}};
    for (auto& n : mesh.normals) n = glm::normalize(n);
    mesh.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0.5f, 1}, {1, 0}};
    mesh.colors = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.2f, 1}, {0.2f, 0.2f, 1, 1}, {1, 1, 0.3f, 1},
                   {0.9f, 0.9f, 0.9f, 1}, {0.5f, 0.1f, 0.7f, 1}, {0.1f, 0.6f, 0.6f, 1}};
    mesh.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    mesh.subMeshes = {{0, 6}, {6, 3}};
    mesh.drawOnly = drawOnly;
    return mesh;
}

class DrawOnlyMeshTest : public GlSceneTest {
protected:
    // The camera, the light and one renderer of `mesh` with a material per sub-mesh.
    engine::MeshRenderer& Stage(std::shared_ptr<const engine::Mesh> mesh) {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        MakeLighting(Vec3(0.3f, -0.4f, 1.0f));
        engine::MeshRenderer& item = MakeRenderer(std::move(mesh), MakeMaterial(Color(0.9f, 0.8f, 0.7f, 1)), Vec3(0));
        item.SetMaterial(1, MakeMaterial(Color(0.6f, 0.9f, 1.0f, 1), engine::ShadingModel::Unlit));
        return item;
    }

    // The frame's pixels with only `mesh` drawn, the arrays still whole.
    std::vector<uint8_t> Reference() {
        engine::MeshRenderer& item = Stage(std::make_shared<const engine::Mesh>(TwoPartMesh(false)));
        DrawFrame();
        engine::Object::DestroyImmediate(&item.gameObject());
        return pixels_;
    }

    static int Lit(const std::vector<uint8_t>& pixels) {
        int lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 120;
        return lit;
    }
};

TEST_F(DrawOnlyMeshTest, DrawsTheSameFrameAfterItsArraysAreFreed) {
    const std::vector<uint8_t> reference = Reference();
    ASSERT_GT(Lit(reference), kSize * kSize / 8) << "the mesh fills a good part of the picture";

    auto mesh = std::make_shared<const engine::Mesh>(TwoPartMesh(true));
    engine::MeshRenderer& item = Stage(mesh);
    DrawFrame();
    ASSERT_TRUE(mesh->released()) << "freed by the upload";
    EXPECT_EQ(pixels_, reference);
    EXPECT_THROW((void)mesh->positions.size(), engine::InvalidOperationError);

    // Sweeps keep the GPU copy while the mesh lives: it is never uploaded again.
    for (int i = 0; i < 3; ++i) {
        renderer().SweepCaches();
        DrawFrame();
    }
    EXPECT_EQ(renderer().meshUploads(mesh.get()), 1);
    EXPECT_EQ(pixels_, reference);

    const engine::Mesh* key = mesh.get();
    engine::Object::DestroyImmediate(&item.gameObject());
    mesh.reset();
    renderer().SweepCaches();
    EXPECT_EQ(renderer().meshUploads(key), 0) << "freed once its owners let go";
}

TEST_F(DrawOnlyMeshTest, ACopyKeptByTheCpuIsNotFreed) {
    auto mesh = std::make_shared<const engine::Mesh>(TwoPartMesh(false));
    Stage(mesh);
    DrawFrame();
    EXPECT_FALSE(mesh->released());
    EXPECT_EQ(mesh->positions.size(), 7u);
}

TEST_F(DrawOnlyMeshTest, ANewRevisionOfAFreedMeshIsAClearError) {
    auto mesh = std::make_shared<const engine::Mesh>(TwoPartMesh(true));
    engine::MeshRenderer& item = Stage(mesh);
    DrawFrame();
    ASSERT_TRUE(mesh->released());
    ++item.meshRevision;
    EXPECT_THROW(renderer().Draw(kSize, kSize), engine::InvalidOperationError);
}

TEST_F(DrawOnlyMeshTest, ARendererThatEndsFirstGivesTheArraysBackForTheNextOne) {
    const engine::Mesh original = TwoPartMesh(true);
    const std::vector<uint8_t> reference = Reference();
    auto mesh = std::make_shared<const engine::Mesh>(original);
    Stage(mesh);
    DrawFrame();
    ASSERT_TRUE(mesh->released());

    // The window and its context end; the mesh lives on (a mesh kept for the run).
    TearDown();
    ASSERT_FALSE(mesh->released());
    ASSERT_EQ(mesh->vertexCount(), original.vertexCount());
    EXPECT_TRUE(mesh->positions == original.positions);
    EXPECT_TRUE(mesh->normals == original.normals);
    EXPECT_TRUE(mesh->uvs == original.uvs);
    EXPECT_TRUE(mesh->indices == original.indices);
    for (size_t i = 0; i < original.colors.size(); ++i) {
        EXPECT_NEAR(mesh->colors[i].g, original.colors[i].g, 0.6f / 255.0f) << "vertex " << i << ": the byte drawn";
    }

    SetUp();
    Stage(mesh);
    DrawFrame();
    EXPECT_TRUE(mesh->released());
    EXPECT_EQ(pixels_, reference) << "drawn the same by the next renderer";
}

// Thin slices side by side, their vertices in thirds by colour: a static mesh this large is packed
// and sent in pieces, and every piece must land where its vertices belong.
TEST_F(DrawOnlyMeshTest, AMeshUploadedInPiecesDrawsEveryPieceInPlace) {
    constexpr int kSlices = 5000;  // 20,000 vertices
    auto mesh = std::make_shared<engine::Mesh>();
    const Color bands[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int k = 0; k < kSlices; ++k) {
        const float x0 = -2.0f + 4.0f * k / kSlices, x1 = -2.0f + 4.0f * (k + 1) / kSlices;
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        for (const Vec3& p : {Vec3(x0, -1, 0), Vec3(x0, 1, 0), Vec3(x1, 1, 0), Vec3(x1, -1, 0)}) {
            mesh->positions.push_back(p);
            mesh->colors.push_back(bands[k * 3 / kSlices]);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    mesh->drawOnly = true;
    engine::Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeRenderer(mesh, MakeMaterial(Color::white(), engine::ShadingModel::Unlit), Vec3(0));
    DrawFrame();
    ASSERT_TRUE(mesh->released());
    for (int band = 0; band < 3; ++band) {
        const Vec3 at = camera.WorldToScreenPoint(Vec3(-2.0f + 4.0f * (band + 0.5f) / 3.0f, 0.0f, 0.0f));
        EXPECT_TRUE(render_gl_test::Near(AtScreenPoint(at), render_gl_test::ToRgb(bands[band]), 8))
            << "band " << band << ": " << AtScreenPoint(at);
    }
}

}  // namespace
