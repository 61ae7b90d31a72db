/*
 * Compares the mesh a PathGenerator builds along a spline with numbers worked out from the
 * spline's own samples. The fixture puts both components on one object and sets a width of 8; a
 * test then changes a setting and calls mesh(), which rebuilds when something it draws from has
 * changed. Vertices come in rows across the path, so an even index is the left edge of a ribbon
 * and the odd one after it the right edge.
 */
#include "engine/spline/path_generator.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "spline_test_support.h"

namespace engine::testing {
namespace {

class PathGeneratorTest : public SplineTest {
protected:
    PathGeneratorTest()
        : spline(MakeSpline(HillsTrack())), path(spline.gameObject().AddComponent<PathGenerator>()) {
        path.SetSpline(&spline);
        path.SetWidth(8.0f);
    }

    // Sample percents strictly inside the range, as the generator places its rows.
    int SamplesInside(double from, double to) const {
        int n = 0;
        for (int i = 0; i < spline.sampleCount(); ++i) {
            const double p = spline.SamplePercent(i);
            // Both comparisons are strict because the generator places rows of its own at the two
            // ends, which the callers add as + 2. A sample lying on an end would otherwise be
            // counted twice.
            if (p > from && p < to) ++n;
        }
        return n;
    }

    // Must be declared before path: members are initialized in declaration order, and path is
    // added to this spline's object.
    SplineComputer& spline;
    PathGenerator& path;
};

// Every triangle's winding (clockwise seen from the front, with the plain cross product) agrees with
// its vertex normals.
void ExpectFacesOutward(const Mesh& mesh) {
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const uint32_t a = mesh.indices[3 * t];
        const uint32_t b = mesh.indices[3 * t + 1];
        const uint32_t c = mesh.indices[3 * t + 2];
        const Vec3 face =
            Vector3::Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // A triangle without area fails too, since its dot product is 0. The assertion leaves this
        // helper only, so the calling test carries on after a failure.
        ASSERT_GT(Vector3::Dot(face, mesh.normals[a]), 0.0f) << "triangle " << t;
    }
}

// Neighbouring rows are joined by two triangles, so n rows give (n - 1) × 2. The full mesh is read
// before the range changes, because a later rebuild may reuse its storage.
TEST_F(PathGeneratorTest, ARibbonHasTwoVerticesPerRowAtEverySampleOfTheClipRange) {
    const Mesh& full = path.mesh();
    const size_t rows = static_cast<size_t>(spline.sampleCount());
    EXPECT_EQ(full.vertexCount(), rows * 2);
    EXPECT_EQ(full.triangleCount(), (rows - 1) * 2);
    EXPECT_EQ(full.normals.size(), full.vertexCount());
    EXPECT_EQ(full.uvs.size(), full.vertexCount());
    EXPECT_EQ(full.colors.size(), full.vertexCount());
    ExpectFacesOutward(full);

    path.SetClipRange(0.2, 0.55);
    const Mesh& clipped = path.mesh();
    EXPECT_EQ(clipped.vertexCount(), static_cast<size_t>(SamplesInside(0.2, 0.55) + 2) * 2);
    const SplineSample start = spline.Evaluate(0.2);
    const SplineSample end = spline.Evaluate(0.55);
    // A width of 8 puts the edges 4 to either side of the centre line, the left one first.
    EXPECT_LT(Vector3::Distance(clipped.positions[0], start.position - start.right * 4.0f), 1e-3f);
    EXPECT_LT(Vector3::Distance(clipped.positions[1], start.position + start.right * 4.0f), 1e-3f);
    const size_t last = clipped.vertexCount() - 2;
    EXPECT_LT(Vector3::Distance((clipped.positions[last] + clipped.positions[last + 1]) * 0.5f, end.position),
              1e-3f);
    ExpectFacesOutward(clipped);

    // An empty range is allowed and gives an empty mesh rather than an error.
    path.SetClipRange(0.3, 0.3);
    EXPECT_EQ(path.mesh().vertexCount(), 0u);
}

TEST_F(PathGeneratorTest, AThicknessAddsAnUndersideAndWallsThatFaceOutward) {
    path.SetThickness(0.5f);
    const Mesh& slab = path.mesh();
    const size_t rows = static_cast<size_t>(spline.sampleCount());
    // Top, underside and two walls take two vertices each per row, which lets a corner have a
    // different normal on each face. Four faces of two triangles make eight between rows, leaving
    // none to close the ends.
    EXPECT_EQ(slab.vertexCount(), rows * 8);
    EXPECT_EQ(slab.triangleCount(), (rows - 1) * 8);
    ExpectFacesOutward(slab);
    const SplineSample s = spline.Evaluate(0.0);
    EXPECT_LT(Vector3::Distance(slab.positions[3], s.position + s.right * 4.0f - s.up * 0.5f), 1e-3f);
}

TEST_F(PathGeneratorTest, TextureRunsAcrossAndAlongTheLength) {
    path.SetUvScale(Vec2(2.0f, 0.1f));
    path.SetClipRange(0.5, 1.0);
    const Mesh& mesh = path.mesh();
    const float length = static_cast<float>(spline.CalculateLength());
    EXPECT_EQ(mesh.uvs[0].x, 0.0f);
    // v is distance from the start of the spline, not of the clip range: at 0.5 it begins at half
    // the length times 0.1. Moving the clip start therefore does not slide the texture.
    EXPECT_NEAR(mesh.uvs[0].y, length * 0.5f * 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(mesh.uvs[1].x, 2.0f);
    EXPECT_NEAR(mesh.uvs.back().y, length * 0.1f, 1e-3f);
    for (size_t i = 2; i < mesh.uvs.size(); i += 2) ASSERT_GT(mesh.uvs[i].y, mesh.uvs[i - 2].y);
}

TEST_F(PathGeneratorTest, AColourKeyPeaksAtItsCentreAndFadesToItsEnds) {
    // A boss station at 1/3 of a three-station path: the key covers 0 .. 2/3 with its centre marks at
    // 0.499 and 0.501 of that stretch.
    PathColorKey key;
    key.from = 0.0;
    key.to = 2.0 / 3.0;
    key.color = Color::red();
    key.centerStart = 0.499f;
    key.centerEnd = 0.501f;
    path.SetColor(Color::white());
    path.AddColorKey(key);
    const Mesh& mesh = path.mesh();
    // Besides the samples there are two rows for the clip ends and three for the key: its two
    // centre marks and its end.
    EXPECT_EQ(mesh.vertexCount(), static_cast<size_t>(SamplesInside(0.0, 1.0) + 2 + 3) * 2)
        << "rows at the key's centre marks and its end (its start is the clip start)";

    // The row nearest a percent, found by its distance along the path (v, at a scale of 1).
    const double length = spline.CalculateLength();
    auto colourNear = [&](double percent) {
        size_t best = 0;
        for (size_t i = 0; i < mesh.vertexCount(); ++i) {
            if (std::abs(mesh.uvs[i].y - percent * length) < std::abs(mesh.uvs[best].y - percent * length))
                best = i;
        }
        return mesh.colors[best];
    };
    // The centre of 0 .. 2/3 is 1/3. Red over white takes green from 1 to 0, so green measures how
    // much of the key shows.
    const Color peak = colourNear(2.0 / 3.0 * 0.5);
    EXPECT_NEAR(peak.g, 0.0f, 1e-3f) << "full key colour at the centre";
    EXPECT_FLOAT_EQ(mesh.colors.front().g, 1.0f) << "nothing of the key at its start";
    EXPECT_NEAR(colourNear(0.9).g, 1.0f, 1e-6f) << "nothing beyond its end";
    // The rise ends at 0.499 of the stretch, so half of that distance carries a weight of 0.5.
    EXPECT_NEAR(key.WeightAt(2.0 / 3.0 * 0.499 * 0.5), 0.5f, 1e-4f) << "half way up the linear rise";

    key.interpolation = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    path.SetColorKey(0, key);
    // Index 2 is in the second row, near the key's start, where the linear rise would hardly show
    // any of it.
    EXPECT_NEAR(path.mesh().colors[2].g, 0.0f, 1e-6f) << "a flat interpolation colours the whole stretch";
}

TEST_F(PathGeneratorTest, RebuildsOnlyWhenSomethingItDrawsFromChanges) {
    path.mesh();
    uint32_t v = path.meshVersion();
    path.mesh();
    path.SetClipRange(0.0, 1.0);
    path.mesh();
    EXPECT_EQ(path.meshVersion(), v) << "asking again, or setting the same range, changes nothing";

    // Asks for the mesh before comparing versions, so a rebuild put off until then is seen. It
    // also moves v on, which lets each change be judged alone.
    auto rebuilds = [&](auto change) {
        change();
        path.mesh();
        const bool rebuilt = path.meshVersion() != v;
        v = path.meshVersion();
        return rebuilt;
    };
    EXPECT_TRUE(rebuilds([&] { path.SetClipRange(0.0, 0.5); }));
    EXPECT_TRUE(rebuilds([&] { path.SetWidth(3.0f); }));
    EXPECT_TRUE(rebuilds([&] { spline.SetPoint(0, {Vec3(-5, 0, 0)}); }));
    EXPECT_TRUE(rebuilds([&] { spline.transform().SetPosition(Vec3(0, 10, 0)); }));
    EXPECT_TRUE(rebuilds([&] { path.ClearColorKeys(); }));
}

TEST_F(PathGeneratorTest, GrowingTheClipRangeReusesTheMeshStorage) {
    path.SetClipRange(0.0, 0.01);
    // Taken at the smallest range: for the pointer to hold up to the full path, the first build
    // must already reserve room for the later rows.
    const Vec3* storage = path.mesh().positions.data();
    for (int i = 2; i <= 100; ++i) {
        path.SetClipRange(0.0, i / 100.0);
        ASSERT_EQ(path.mesh().positions.data(), storage) << "reallocated at " << i;
    }
}

TEST_F(PathGeneratorTest, TheMeshIsInTheLocalSpaceOfItsOwnObject) {
    GameObject& holder = GameObject::Create("path");
    holder.transform().SetPosition(Vec3(10, 0, 0));
    PathGenerator& other = holder.AddComponent<PathGenerator>();
    other.SetSpline(&spline);
    other.SetWidth(8.0f);
    const Mesh& local = other.mesh();
    const Mesh& world = path.mesh();
    ASSERT_EQ(local.vertexCount(), world.vertexCount());
    // The path's own object was never moved, so its local space is world space; the other mesh
    // lies 10 lower in x.
    EXPECT_LT(Vector3::Distance(local.positions[5] + Vec3(10, 0, 0), world.positions[5]), 1e-3f);
}

TEST_F(PathGeneratorTest, RefusesWhatItCannotBuild) {
    PathGenerator& lone = GameObject::Create("lone").AddComponent<PathGenerator>();
    // A generator without a spline may exist; the error comes when its mesh is asked for.
    EXPECT_THROW(lone.mesh(), NullReferenceError);
    EXPECT_THROW(path.SetClipRange(0.6, 0.4), ArgumentError);
    EXPECT_THROW(path.SetWidth(-1.0f), ArgumentError);
    EXPECT_THROW(path.SetThickness(NAN), ArgumentError);
    PathColorKey backwards;
    backwards.from = 0.5;
    backwards.to = 0.2;
    EXPECT_THROW(path.AddColorKey(backwards), ArgumentError);
    // No key has been added, so even index 0 is out of range.
    EXPECT_THROW(path.SetColorKey(0, PathColorKey{}), IndexError);

    spline.SetPoints({{Vec3(0)}});
    EXPECT_EQ(path.mesh().vertexCount(), 0u) << "a spline of one point draws nothing";
}

}  // namespace
}  // namespace engine::testing
