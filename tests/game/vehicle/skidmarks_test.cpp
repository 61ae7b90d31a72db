// The skid-mark renderer's contract with the wheels that feed it, and the mesh it keeps.
#include "game/vehicle/skidmarks.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Vec3;
using Torvik::Skidmarks;

// The normal of flat ground for most of the tests; the one about the lift uses a tilted normal
// instead.
const Vec3 kUp(0.0f, 1.0f, 0.0f);

class SkidmarksTest : public ::testing::Test {
protected:
    SkidmarksTest() {
        engine::SceneManager::Register("Marks", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Marks");
        marks = &engine::GameObject::Create("Skidmarks").AddComponent<Skidmarks>();
        // A width of 0.4 puts the edges of a joined section 0.2 either side of its centre, the
        // figure the edge tests look for.
        marks->SkidmarkWidth = 0.4f;
    }
    ~SkidmarksTest() override { app.Shutdown(); }

    // A straight trail along +Z, one section every `spacing`; answers the last index.
    int32_t Trail(int sections, float spacing, int32_t last = -1, float x = 0.0f) {
        // Each add is handed the index the one before it returned, which is what chains the
        // sections. The spacing has to lie between 0.25 and about 0.79: closer points add nothing,
        // farther ones each start a trail of their own. Positions begin at z = 0 even when `last`
        // continues an earlier trail.
        for (int i = 0; i < sections; ++i) {
            last = marks->AddSkidMark(Vec3(x, 0.0f, static_cast<float>(i) * spacing), kUp, 1.0f, last);
        }
        return last;
    }
    // Four vertices belong to each section, so corner 3 of section 2 is vertex 2 x 4 + 3 = 11.
    // Corners 0 and 1 are the left and right edge of the previous section, 2 and 3 those of the
    // section itself.
    Vec3 Vertex(int32_t section, int corner) const {
        return marks->mesh().positions[static_cast<size_t>(section) * 4 + static_cast<size_t>(corner)];
    }

    engine::Application app;
    Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, TheMeshIsMadeUpFrontAndHandedToTheObjectsRenderer) {
    const engine::Mesh& mesh = marks->mesh();
    // The mesh has its full size before a single mark exists: four vertices and two triangles for
    // every slot of the ring.
    EXPECT_EQ(mesh.vertexCount(), 4u * Skidmarks::MaxSkidMarks);
    EXPECT_EQ(mesh.triangleCount(), 2u * Skidmarks::MaxSkidMarks);
    EXPECT_EQ(mesh.colors.size(), mesh.vertexCount());
    auto* renderer = marks->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The addresses are compared, not the contents: the renderer must hold the same mesh that
    // later adds rewrite, as a copy would stay empty.
    EXPECT_EQ(renderer->mesh.get(), &mesh);
}

// `alpha` is read only when `added` is true; the refused rows carry 0 as filler.
struct OpacityCase {
    float opacity;
    bool added;
    uint8_t alpha;
};

class SkidOpacityTest : public SkidmarksTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(SkidOpacityTest, TooFaintOrNegativeAddsNothingAndAboveOneCountsAsOne) {
    const OpacityCase c = GetParam();
    const int32_t index = marks->AddSkidMark(Vec3(1.0f, 2.0f, 3.0f), kUp, c.opacity, -1);
    if (!c.added) {
        // A refused mark answers -1 and leaves the next index at 0, so it uses up no slot of the
        // ring.
        EXPECT_EQ(index, -1);
        EXPECT_EQ(marks->NextIndex(), 0);
        return;
    }
    EXPECT_EQ(index, 0);
    // 0.004 x 255 = 1.02 is kept as 1, while 0.003 x 255 = 0.765 would truncate to 0 and is among
    // the refused cases. 1.5 is held at 1 and gives 255.
    EXPECT_EQ(marks->Section(index).Colour.a, c.alpha);
}

// The alpha is the opacity times 255, truncated.
INSTANTIATE_TEST_SUITE_P(Opacities, SkidOpacityTest,
                         ::testing::Values(OpacityCase{-0.1f, false, 0}, OpacityCase{0.0f, false, 0},
                                           OpacityCase{0.003f, false, 0}, OpacityCase{0.004f, true, 1},
                                           OpacityCase{0.5f, true, 127}, OpacityCase{1.0f, true, 255},
                                           OpacityCase{1.5f, true, 255}));

// The tilted normal tells a lift along the normal from a lift straight up: (0, 1, 1) normalised is
// about (0, 0.707, 0.707), so y and z both grow by about 0.0141 and x stays at 1.
TEST_F(SkidmarksTest, ASectionLiesJustAboveTheGroundAlongItsNormal) {
    const Vec3 normal = engine::Vector3::Normalize(Vec3(0.0f, 1.0f, 1.0f));
    const int32_t index = marks->AddSkidMark(Vec3(1.0f, 2.0f, 3.0f), normal, 1.0f, -1);
    const Skidmarks::MarkSection& section = marks->Section(index);
    const Vec3 expected = Vec3(1.0f, 2.0f, 3.0f) + normal * 0.02f;
    EXPECT_NEAR(section.Pos.x, expected.x, 1e-6f);
    EXPECT_NEAR(section.Pos.y, expected.y, 1e-6f);
    EXPECT_NEAR(section.Pos.z, expected.z, 1e-6f);
    EXPECT_EQ(section.LastIndex, -1);
}

// `joined` matters only when `added` is true.
struct StepCase {
    float distance;
    bool added;
    bool joined;
};

class SkidStepTest : public SkidmarksTest, public ::testing::WithParamInterface<StepCase> {};

// Closer than 0.25 nothing is added; beyond sqrt(0.625) (about 0.79) the point starts a new trail.
TEST_P(SkidStepTest, TheDistanceToTheLastSectionDecidesBetweenNothingJoiningAndANewTrail) {
    const StepCase c = GetParam();
    const int32_t first = marks->AddSkidMark(Vec3(0.0f), kUp, 1.0f, -1);
    // Both points are lifted by the same amount along the same normal, so the lift cancels out and
    // the distance compared is exactly `c.distance`.
    const int32_t next = marks->AddSkidMark(Vec3(0.0f, 0.0f, c.distance), kUp, 1.0f, first);
    if (!c.added) {
        // Too close a point answers the index it was given, so the caller can keep passing it on
        // and slow movement adds up from the same section.
        EXPECT_EQ(next, first);
        EXPECT_EQ(marks->NextIndex(), 1);
        return;
    }
    EXPECT_EQ(next, 1);
    // A point too far away still takes slot 1 and differs only in having no predecessor. The limit
    // applies to the squared distance: 0.79 squared is 0.6241 and joins, 0.8 squared is 0.64 and
    // does not.
    EXPECT_EQ(marks->Section(next).LastIndex, c.joined ? first : -1);
}

INSTANTIATE_TEST_SUITE_P(Steps, SkidStepTest,
                         ::testing::Values(StepCase{0.0f, false, false}, StepCase{0.2f, false, false},
                                           StepCase{0.2499f, false, false}, StepCase{0.25f, true, true},
                                           StepCase{0.5f, true, true}, StepCase{0.79f, true, true},
                                           StepCase{0.8f, true, false}, StepCase{5.0f, true, false}));

TEST_F(SkidmarksTest, AJoinedSectionHasEdgesHalfTheWidthEitherSideAndGivesTheTrailStartItsOwn) {
    const int32_t first = marks->AddSkidMark(Vec3(0.0f), kUp, 1.0f, -1);
    // The two opacities differ so that the vertex colours further down show which end of the quad
    // each came from.
    const int32_t second = marks->AddSkidMark(Vec3(0.0f, 0.0f, 0.5f), kUp, 0.5f, first);
    // Heading +Z on flat ground, right is +X.
    const Skidmarks::MarkSection& s = marks->Section(second);
    EXPECT_NEAR(s.Posl.x, -0.2f, 1e-6f);
    EXPECT_NEAR(s.Posr.x, 0.2f, 1e-6f);
    EXPECT_NEAR(s.Posr.z, 0.5f, 1e-6f);
    EXPECT_NEAR(s.Tangent.x, 1.0f, 1e-6f);
    // A lone first section has no direction yet and so no edges of its own; they are filled in
    // when the second section supplies the heading.
    const Skidmarks::MarkSection& start = marks->Section(first);
    EXPECT_NEAR(start.Posl.x, -0.2f, 1e-6f);
    EXPECT_NEAR(start.Posr.x, 0.2f, 1e-6f);
    EXPECT_NEAR(start.Posr.z, 0.0f, 1e-6f);

    // The quad runs from the start's edges to this section's, each with its own opacity.
    EXPECT_EQ(Vertex(second, 0), start.Posl);
    EXPECT_EQ(Vertex(second, 1), start.Posr);
    EXPECT_EQ(Vertex(second, 2), s.Posl);
    EXPECT_EQ(Vertex(second, 3), s.Posr);
    const auto& colors = marks->mesh().colors;
    // The start's end of the quad keeps alpha 1. The far end reads 127 / 255, about 0.498, because
    // the colour comes from the stored byte and not from the 0.5 passed in.
    EXPECT_FLOAT_EQ(colors[4 * second].a, 1.0f);
    EXPECT_FLOAT_EQ(colors[4 * second + 3].a, 127.0f / 255.0f);
    // Both triangles face the ground's normal (clockwise seen from above).
    const auto& indices = marks->mesh().indices;
    // Six indices belong to each section, three per triangle, so section 1 uses indices 6 to 8 and
    // 9 to 11. The cross product of two edges points up only with the right winding; a flipped or
    // flat triangle fails.
    for (size_t t = 0; t < 2; ++t) {
        const auto& p = marks->mesh().positions;
        const Vec3 a = p[indices[6 * second + 3 * t]];
        const Vec3 b = p[indices[6 * second + 3 * t + 1]];
        const Vec3 c = p[indices[6 * second + 3 * t + 2]];
        EXPECT_GT(engine::Vector3::Dot(engine::Vector3::Cross(b - a, c - a), kUp), 0.0f) << t;
    }
}

TEST_F(SkidmarksTest, ATrailStartDrawsNothingAndAnAddRewritesOnlyItsOwnQuad) {
    const int32_t start = Trail(1, 0.5f);
    // With all four corners on one point the two triangles have no area, so nothing shows until a
    // second section joins.
    for (int corner = 1; corner < 4; ++corner) EXPECT_EQ(Vertex(start, corner), Vertex(start, 0));
    // These take slots 1 to 3 at z = 0, 0.5 and 1, which is why the add below names 3 as its last
    // section.
    Trail(3, 0.5f, -1, 3.0f);
    // A copy is needed here, since the add changes the mesh's own positions in place.
    const std::vector<Vec3> before = marks->mesh().positions;
    const uint64_t revision = marks->MeshRevision();

    const int32_t added = marks->AddSkidMark(Vec3(3.0f, 0.0f, 1.5f), kUp, 1.0f, 3);
    EXPECT_GT(marks->MeshRevision(), revision);
    // The new section is number 4, so only vertices 16 to 19 may differ.
    for (size_t v = 0; v < before.size(); ++v) {
        if (v / 4 == static_cast<size_t>(added)) continue;
        ASSERT_EQ(marks->mesh().positions[v], before[v]) << "vertex " << v;
    }
}

TEST_F(SkidmarksTest, TheRingWrapsAndOverwritesTheOldestSections) {
    const int32_t last = Trail(Skidmarks::MaxSkidMarks, 0.5f);
    EXPECT_EQ(last, Skidmarks::MaxSkidMarks - 1);
    EXPECT_EQ(marks->NextIndex(), 0);
    // This point lies 0.5 past the last one, close enough to join, so the trail goes on across the
    // wrap. Section 0 then links to the highest index: a predecessor's index can be larger than
    // the section's own.
    const int32_t wrapped =
        marks->AddSkidMark(Vec3(0.0f, 0.0f, Skidmarks::MaxSkidMarks * 0.5f), kUp, 1.0f, last);
    EXPECT_EQ(wrapped, 0);
    EXPECT_EQ(marks->Section(0).LastIndex, last);
    EXPECT_NEAR(marks->Section(0).Pos.z, Skidmarks::MaxSkidMarks * 0.5f, 1e-3f);
}

TEST_F(SkidmarksTest, IndicesOutsideTheRingAreRefused) {
    EXPECT_THROW(marks->AddSkidMark(Vec3(0.0f), kUp, 1.0f, Skidmarks::MaxSkidMarks), engine::IndexError);
    // -1 is a valid last index meaning no predecessor, so -2 is the first refused value below the
    // ring. Reading a section has no such exception, and -1 throws there.
    EXPECT_THROW(marks->AddSkidMark(Vec3(0.0f), kUp, 1.0f, -2), engine::IndexError);
    EXPECT_THROW(marks->Section(-1), engine::IndexError);
    // The refused adds threw before taking a slot.
    EXPECT_EQ(marks->NextIndex(), 0);
}

TEST_F(SkidmarksTest, TheMeshIsInTheRenderersSpace) {
    marks->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    const int32_t first = marks->AddSkidMark(Vec3(10.0f, 0.0f, 0.0f), kUp, 1.0f, -1);
    const int32_t second = marks->AddSkidMark(Vec3(10.0f, 0.0f, 0.5f), kUp, 1.0f, first);
    EXPECT_NEAR(marks->Section(second).Pos.x, 10.0f, 1e-6f);
    // Sections stay in world space while vertices are relative to the renderer's object: the right
    // edge at world x = 10.2 becomes 0.2 once the object's x of 10 is taken off. Without that step
    // the object's offset would count twice.
    EXPECT_NEAR(Vertex(second, 3).x, 0.2f, 1e-5f);
    EXPECT_NEAR(Vertex(second, 3).y, 0.02f, 1e-5f);
}

}  // namespace
