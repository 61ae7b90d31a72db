// The scene's meshes through the real renderer on a real context: where they land, how they are lit,
// which faces are culled, how transparent items blend, and what the sky looks like.
#include <gtest/gtest.h>

#include "engine/render/blob_shadow.h"
#include "engine/render/gl/gl_frame_setup.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_settings.h"
#include "gl_scene_fixture.h"

namespace render_gl_test {
namespace {

using engine::Color;
using engine::Vec3;

// The camera looks along +Z with +X to the right of the screen, so the box at x = 1.2 must land
// right of the middle. The rest of the test compares pixels around the projected centre with the
// sky and with each other.
TEST_F(GlSceneTest, ALitBoxIsDrawnWhereTheCameraProjectsItAndBrighterOnTheSunSide) {
    engine::Camera& camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    // Light travelling along +X and down: it falls on the faces turned toward -X.
    MakeLighting({1, -0.3f, 0});
    const Vec3 place(1.2f, 0.4f, 0);
    // Turned 45 degrees so that two side faces are seen: the one turned toward -X is on the left.
    MakeRenderer(engine::BoxMesh(Vec3(1.4f)), MakeMaterial(Color{0.9f, 0.9f, 0.9f, 1}), place,
                 engine::Quaternion::Euler(0, 45, 0));
    DrawFrame();

    const Vec3 centre = camera.WorldToScreenPoint(place);
    // Needed for the mirror check below: a box near the middle would cover its own mirror point,
    // and the test could not tell a flipped picture from a correct one.
    ASSERT_GT(centre.x, kSize / 2 + 4) << "the box sits right of the centre";
    const Rgb sky = ToRgb(engine::kDefaultSkyColor);
    EXPECT_FALSE(Near(AtScreenPoint(centre), sky)) << "the box covers its projected centre";
    // Its mirror image across the screen's centre is empty.
    EXPECT_TRUE(Near(At(kSize - 1 - int(centre.x), int(centre.y)), sky, 2)) << At(kSize - 1 - int(centre.x), int(centre.y));
    // The top left corner, far from the box.
    EXPECT_TRUE(Near(At(0, kSize - 1), sky, 2));

    // Screen points are in pixels, so this steps three pixels to each side of the projected
    // centre. The two visible faces meet close to it, and the steps land on one face each.
    const Rgb sunSide = AtScreenPoint(centre - Vec3(3, 0, 0));
    const Rgb shadeSide = AtScreenPoint(centre + Vec3(3, 0, 0));
    // Brightness adds up three channels, so 60 is a difference of 20 per channel on a grey
    // surface.
    EXPECT_GT(Brightness(sunSide), Brightness(shadeSide) + 60) << sunSide << " vs " << shadeSide;
    // The shaded side has the ambient alone: 0.9 × 0.2.
    EXPECT_TRUE(Near(shadeSide, ToRgb(Color{0.18f, 0.18f, 0.18f, 1}), 4)) << shadeSide;
}

// A quad turned, mirrored or double-sided, and whether the camera should see it.
struct FaceCase {
    // Ends the test's name, so it must be unique in its suite and hold only letters, digits or
    // underscores, as GoogleTest requires. The other case structs here follow the same rule.
    const char* label;
    float turnDegrees;  // about Y: 0 shows the quad's front to the camera, 180 its back
    bool doubleSided;
    bool drawn;
    bool mirrored = false;  // scaled by -1 along X: the same face toward the camera, wound the other way
};

// GoogleTest builds a new fixture for each case, so every case opens its own window and no GL
// state carries over from the one before.
class Faces : public GlSceneTest, public testing::WithParamInterface<FaceCase> {};

// The quad covers the middle of the picture, so the centre pixel is either its pure red or the sky
// behind it. Unlit shading keeps light out of the comparison.
TEST_P(Faces, BackFacesAreCulledUnlessTheMaterialIsDoubleSided) {
    const FaceCase& c = GetParam();
    MakeCamera({0, 0, -5}, {0, 0, 0});
    engine::MaterialRef material = MakeMaterial(Color::red(), engine::ShadingModel::Unlit);
    material->doubleSided = c.doubleSided;
    engine::MeshRenderer& quad =
        MakeRenderer(QuadFacingMinusZ(), material, Vec3(0), engine::Quaternion::Euler(0, c.turnDegrees, 0));
    // A negative scale on one axis reverses the winding on screen. Were culling to ignore that,
    // MirroredFront would vanish and MirroredBack would appear.
    if (c.mirrored) quad.transform().SetLocalScale(Vec3(-1, 1, 1));
    DrawFrame();
    const Rgb centre = At(kSize / 2, kSize / 2);
    EXPECT_EQ(Near(centre, Rgb{255, 0, 0}), c.drawn) << centre;
}

// Each one-sided case has its opposite, so neither drawing every face nor dropping every face can
// pass.
INSTANTIATE_TEST_SUITE_P(Cases, Faces,
                         testing::Values(FaceCase{"Front", 0, false, true}, FaceCase{"Back", 180, false, false},
                                         FaceCase{"BackDoubleSided", 180, true, true},
                                         FaceCase{"FrontDoubleSided", 0, true, true},
                                         FaceCase{"MirroredFront", 0, false, true, true},
                                         FaceCase{"MirroredBack", 180, false, false, true}),
                         [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.label); });

struct DoubleSidedLightCase {
    const char* label;
    float turnDegrees;  // 180 shows the quad's back to the camera
    float sunAlongZ;    // +1: the light travels away from the camera, onto the side facing it
    float expected;     // 0.9 × (ambient 0.2 + the sun's 0.8 when it falls on the face seen)
};

class DoubleSidedLight : public GlSceneTest, public testing::WithParamInterface<DoubleSidedLightCase> {};

// The normal used for light has to point toward the side being seen. In BackInTheSun the turned
// quad's own normal points along +Z, the way the light travels, so shading with it unchanged would
// give the ambient 0.18 instead of 0.9.
TEST_P(DoubleSidedLight, EachSideOfALitDoubleSidedSurfaceTakesTheLightOnItsOwnSide) {
    const DoubleSidedLightCase& c = GetParam();
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeLighting({0, 0, c.sunAlongZ});
    engine::MaterialRef material = MakeMaterial(Color{0.9f, 0.9f, 0.9f, 1});
    // Without this the two cases that show the back would be culled, and the centre would be sky.
    material->doubleSided = true;
    MakeRenderer(QuadFacingMinusZ(), material, Vec3(0), engine::Quaternion::Euler(0, c.turnDegrees, 0));
    DrawFrame();
    const Rgb centre = At(kSize / 2, kSize / 2);
    EXPECT_TRUE(Near(centre, ToRgb(Color{c.expected, c.expected, c.expected, 1}), 4)) << centre;
}

// Front and back expect the same pair of values, 0.9 in the sun and 0.18 in shade: which side of
// the quad is seen makes no difference, only where the light falls.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleSidedLight,
                         testing::Values(DoubleSidedLightCase{"FrontInTheSun", 0, 1, 0.9f},
                                         DoubleSidedLightCase{"FrontInShade", 0, -1, 0.18f},
                                         DoubleSidedLightCase{"BackInTheSun", 180, 1, 0.9f},
                                         DoubleSidedLightCase{"BackInShade", 180, -1, 0.18f}),
                         [](const testing::TestParamInfo<DoubleSidedLightCase>& info) {
                             return std::string(info.param.label);
                         });

// Checks the winding of BoxMesh itself, with a one-sided material: outside faces must be fronts.
TEST_F(GlSceneTest, APrimitiveBoxShowsItsOutsideAndHidesItsInside) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    engine::MeshRenderer& box =
        MakeRenderer(engine::BoxMesh(Vec3(2)), MakeMaterial(Color::green(), engine::ShadingModel::Unlit), Vec3(0));
    DrawFrame();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), Rgb{0, 255, 0})) << At(kSize / 2, kSize / 2);
    // From inside, every face shows its back.
    box.transform().SetPosition(Vec3(0, 0, -5));
    // The box is now centred on the camera and reaches 1 unit to each side, so it surrounds the
    // view. Any face drawn from inside would turn the centre green.
    DrawFrame();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), ToRgb(engine::kDefaultSkyColor), 2)) << At(kSize / 2, kSize / 2);
}

// Which factors of the surface colour are switched on, and the bytes they should give. Tint and
// emission are set in each case; white and black are the values that change nothing.
struct ColourCase {
    const char* label;
    bool textured;
    bool vertexColors;
    Color tint;
    Color emission;
    Rgb expected;
};

class SurfaceColour : public GlSceneTest, public testing::WithParamInterface<ColourCase> {};

// Each factor halves a channel of its own: the material's colour green, the vertex colours red and
// the texture blue. The centre pixel therefore shows which of them took part.
TEST_P(SurfaceColour, IsTextureTimesColourTimesVertexColourTimesTintPlusEmission) {
    const ColourCase& c = GetParam();
    MakeCamera({0, 0, -5}, {0, 0, 0});
    auto mesh = std::make_shared<engine::Mesh>(*QuadFacingMinusZ());
    mesh->colors.assign(4, Color{0.5f, 1.0f, 1.0f, 1.0f});
    // All four corners read the middle of the texture. It is a single colour, so no filtering or
    // edge can affect the result.
    mesh->uvs.assign(4, engine::Vec2(0.5f));
    engine::MaterialRef material = MakeMaterial(Color{1.0f, 0.5f, 1.0f, 1}, engine::ShadingModel::Unlit);
    // The mesh carries colours in every case; this flag alone decides whether they count.
    material->vertexColors = c.vertexColors;
    if (c.textured) {
        material->mainTexture =
            std::make_shared<engine::Texture>(engine::Texture::Solid("Pale yellow", 2, 2, Color{1.0f, 1.0f, 0.5f, 1}));
    }
    material->SetColor(engine::Material::kEmissionColor, c.emission);
    // The tint belongs to the renderer, not the material, so items that share a material can
    // differ by it.
    MakeRenderer(mesh, material, Vec3(0)).tint = c.tint;
    DrawFrame();
    const Rgb centre = At(kSize / 2, kSize / 2);
    EXPECT_TRUE(Near(centre, c.expected, 3)) << centre;
}

// In AllTogether red is 1 × 0.5 from the vertices × 0.5 from the tint = 0.25, or 64, while green
// and blue are halved once, to 128. In EmissionAdds a black tint brings the product to zero, so 51
// and 102 are the emission's 0.2 and 0.4 alone. This shows that emission is added after the tint
// and not multiplied by it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceColour,
    testing::Values(ColourCase{"ColourAlone", false, false, Color::white(), Color::black(), {255, 128, 255}},
                    ColourCase{"WithVertexColours", false, true, Color::white(), Color::black(), {128, 128, 255}},
                    ColourCase{"WithTexture", true, false, Color::white(), Color::black(), {255, 128, 128}},
                    ColourCase{"Tinted", false, false, Color{1, 1, 0, 1}, Color::black(), {255, 128, 0}},
                    ColourCase{"AllTogether", true, true, Color{0.5f, 1, 1, 1}, Color::black(), {64, 128, 128}},
                    ColourCase{"EmissionAdds", false, false, Color{0, 0, 0, 1}, Color{0.2f, 0.4f, 0, 1}, {51, 102, 0}}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.label); });

struct BlendCase {
    const char* label;
    engine::BlendMode blend;
    Rgb expected;
};

class Blending : public GlSceneTest, public testing::WithParamInterface<BlendCase> {};

// Half-transparent blue stands in front of opaque red, and only the blue item's blend mode changes
// between cases. If it were drawn in creation order, the blue would mix with the sky and not with
// the red.
TEST_P(Blending, ATransparentItemLetsWhatIsBehindItShow) {
    const BlendCase& c = GetParam();
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // The see-through one is made first and is nearer: order in the registry must not matter.
    MakeRenderer(QuadFacingMinusZ(), MakeMaterial(Color{0, 0, 1, 0.5f}, engine::ShadingModel::Unlit, c.blend),
                 Vec3(0, 0, -1));
    MakeRenderer(QuadFacingMinusZ(), MakeMaterial(Color::red(), engine::ShadingModel::Unlit), Vec3(0, 0, 1));
    DrawFrame();
    const Rgb centre = At(kSize / 2, kSize / 2);
    EXPECT_TRUE(Near(centre, c.expected, 3)) << centre;
}

// Alpha keeps half of the red and adds half of the blue: (128, 0, 128). Additive keeps all of the
// red and adds half of the blue: (255, 0, 128). Opaque ignores the alpha of 0.5 and hides the red
// altogether.
INSTANTIATE_TEST_SUITE_P(Cases, Blending,
                         testing::Values(BlendCase{"Opaque", engine::BlendMode::Opaque, {0, 0, 255}},
                                         BlendCase{"Alpha", engine::BlendMode::Alpha, {128, 0, 128}},
                                         BlendCase{"Additive", engine::BlendMode::Additive, {255, 0, 128}}),
                         [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.label); });

TEST_F(GlSceneTest, ATransparentItemWritesNoDepth) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // The near glass has the lower order and is drawn first; the far item, drawn after it, must still
    // pass the depth test and show over it in full.
    engine::MaterialRef glass = MakeMaterial(Color{0, 0, 1, 0.5f}, engine::ShadingModel::Unlit, engine::BlendMode::Alpha);
    // Forces the near item to go first, against the usual far-to-near order, since only then could
    // its depth get in the way of the other.
    glass->renderOrder = -10;
    MakeRenderer(QuadFacingMinusZ(), glass, Vec3(0, 0, -1));
    MakeRenderer(QuadFacingMinusZ(), MakeMaterial(Color::red(), engine::ShadingModel::Unlit, engine::BlendMode::Alpha),
                 Vec3(0, 0, 1));
    DrawFrame();
    // The far item's alpha is full, so blending it over the glass leaves pure red. Had the glass
    // written depth, the far item would fail the depth test and the centre would stay a mix of
    // blue and sky.
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), Rgb{255, 0, 0}, 3)) << At(kSize / 2, kSize / 2);
}

// Looks straight down at a white floor and compares three points: the middle of the shadow, a
// point just inside its end and one clear of it.
TEST_F(GlSceneTest, ABlobShadowDarkensTheGroundUnderItsObjectAndFadesAtItsRim) {
    // The small offset in z keeps the view direction from being exactly parallel to the up axis,
    // where LookAt would have no defined roll.
    engine::Camera& camera = MakeCamera({0, 8, -0.01f}, {0, 0, 0});
    engine::MaterialRef ground = MakeMaterial(Color::white(), engine::ShadingModel::Unlit);
    // The quad turned to lie flat, its front up.
    MakeRenderer(QuadFacingMinusZ(), ground, Vec3(0), engine::Quaternion::Euler(90, 0, 0)).transform().SetLocalScale(Vec3(6));
    engine::GameObject& car = engine::GameObject::Create("Car");
    car.transform().SetPosition(Vec3(0, 0, 0));
    auto& shadow = car.AddComponent<engine::BlobShadow>();
    // Reaches 1 to each side in x and 2 in z. The rim point at z = 1.9 is thus barely inside, and
    // the point at x = 2.5 is outside but still on the floor, which reaches 6.
    shadow.size = engine::Vec2(2, 4);
    shadow.opacity = 0.6f;
    DrawFrame();
    const Rgb under = AtScreenPoint(camera.WorldToScreenPoint(Vec3(0)));
    const Rgb rim = AtScreenPoint(camera.WorldToScreenPoint(Vec3(0, 0, 1.9f)));
    const Rgb beside = AtScreenPoint(camera.WorldToScreenPoint(Vec3(2.5f, 0, 0)));
    // White with a shadow of opacity 0.6 leaves 0.4, and 0.4 × 255 = 102.
    EXPECT_TRUE(Near(under, Rgb{102, 102, 102}, 4)) << under;
    EXPECT_GT(Brightness(rim), Brightness(under) + 60) << rim;
    EXPECT_TRUE(Near(beside, Rgb{255, 255, 255}, 2)) << beside;
}

// A view direction and a picture row, with the end of the gradient that should be seen there.
struct SkyCase {
    const char* label;
    Vec3 lookAt;  // from the origin
    int row;      // of the picture, from the bottom
    bool top;     // the top colour there, else the bottom one
};

class SkyGradient : public GlSceneTest, public testing::WithParamInterface<SkyCase> {};

// The two colours differ in every channel by far more than the tolerance of 4, so a match means
// the pixel is at that end of the gradient and not somewhere between.
TEST_P(SkyGradient, RunsFromTheBottomColourAtTheHorizonToTheTopColourOverhead) {
    const SkyCase& c = GetParam();
    auto sky = std::make_shared<engine::Material>("Sky");
    sky->shading = engine::ShadingModel::Sky;
    const Color top{0.1f, 0.2f, 0.8f, 1};
    const Color bottom{0.9f, 0.8f, 0.5f, 1};
    sky->SetColor("_TopColor", top);
    sky->SetColor("_BottomColor", bottom);
    engine::RenderSettings::SetSkybox(sky);
    MakeCamera(Vec3(0), c.lookAt);
    DrawFrame();
    const Rgb seen = At(kSize / 2, c.row);
    EXPECT_TRUE(Near(seen, ToRgb(c.top ? top : bottom), 4)) << seen;
}

// The upward view is tilted by 0.001 so that it is not parallel to the up axis. Row 0 of the level
// view looks below the horizon and must hold the bottom colour, not run on past it. The last case
// turns the camera to +X to show that the gradient depends on height alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkyGradient,
    testing::Values(SkyCase{"LookingUpTheCentreIsOverhead", {0.001f, 1, 0.001f}, GlSceneTest::kSize / 2, true},
                    SkyCase{"LookingLevelTheCentreIsTheHorizon", {0, 0, 1}, GlSceneTest::kSize / 2, false},
                    SkyCase{"LookingLevelTheBottomIsBelowTheHorizon", {0, 0, 1}, 0, false},
                    SkyCase{"TurningDoesNotMoveTheHorizon", {1, 0, 0}, GlSceneTest::kSize / 2, false}),
    [](const testing::TestParamInfo<SkyCase>& info) { return std::string(info.param.label); });

// Both colours have full blue and only the bottom one has red, so red measures the position in the
// gradient: 255 at the horizon and falling toward the top.
TEST_F(GlSceneTest, TheSkyIsBrighterTowardTheTopOfTheScreenWhenLookingLevel) {
    auto sky = std::make_shared<engine::Material>("Sky");
    sky->SetColor("_TopColor", Color{0, 0, 1, 1});
    sky->SetColor("_BottomColor", Color{1, 1, 1, 1});
    engine::RenderSettings::SetSkybox(sky);
    MakeCamera(Vec3(0), Vec3(0, 0, 1));
    DrawFrame();
    const Rgb upper = At(kSize / 2, kSize - 1);
    // Eight rows above the middle, so a little above the horizon: red must already be below 255,
    // yet higher than in the top row.
    const Rgb middle = At(kSize / 2, kSize / 2 + 8);
    EXPECT_GT(upper.b, 200);
    EXPECT_LT(upper.r, middle.r) << "more of the top colour higher up";
    EXPECT_LT(middle.r, 255);
}

struct PlainSkyCase {
    const char* label;
    bool hasSky;
    bool hasGradient;
};

class PlainSky : public GlSceneTest, public testing::WithParamInterface<PlainSkyCase> {};

// The sky is either a material with only its main colour or no material at all, which falls back
// to kDefaultSkyColor.
TEST_P(PlainSky, ASkyWithoutAGradientIsOneColour) {
    const PlainSkyCase& c = GetParam();
    const Color main{0.3f, 0.6f, 0.2f, 1};
    if (c.hasSky) engine::RenderSettings::SetSkybox(std::make_shared<engine::Material>("Sky", main));
    // Tilted upward so that the rows cover a range of heights; a gradient would show as a
    // difference between them.
    MakeCamera(Vec3(0), Vec3(0, 0.5f, 1));
    DrawFrame();
    const Rgb expected = ToRgb(c.hasSky ? main : engine::kDefaultSkyColor);
    // Bottom, middle and top rows must all give the same colour.
    for (int y : {0, kSize / 2, kSize - 1}) EXPECT_TRUE(Near(At(3, y), expected, 2)) << y << ": " << At(3, y);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainSky,
                         testing::Values(PlainSkyCase{"MainColour", true, false}, PlainSkyCase{"NoSky", false, false}),
                         [](const testing::TestParamInfo<PlainSkyCase>& info) { return std::string(info.param.label); });

// No SceneLighting is made here, so the renderer has to supply the sun, ambient and fog by itself.
// The picture shows the result, and DefaultLighting is also called directly to check the sun's
// direction.
TEST_F(GlSceneTest, WithoutSceneLightingTheSunComesFromAboveAndTheFogTakesTheHorizonColour) {
    auto sky = std::make_shared<engine::Material>("Sky");
    sky->SetColor("_TopColor", Color{0.2f, 0.4f, 0.9f, 1});
    sky->SetColor("_BottomColor", Color{0.9f, 0.7f, 0.6f, 1});
    engine::RenderSettings::SetSkybox(sky);
    engine::Camera& camera = MakeCamera({0, 3, -8}, {0, 0, 0});
    // A box on the ground: its top faces the high sun and is brighter than its front.
    MakeRenderer(engine::BoxMesh(Vec3(2)), MakeMaterial(Color{0.6f, 0.6f, 0.6f, 1}), Vec3(0));
    // A far one beyond the fog's end takes the horizon's colour.
    MakeRenderer(engine::BoxMesh(Vec3(60)), MakeMaterial(Color{0.6f, 0.0f, 0.0f, 1}), Vec3(0, 0, 900));
    // Leaves ample room for the far box, which spans z from 870 to 930, so that it is fog and not
    // clipping that decides what is seen there.
    camera.farClipPlane = 3000;
    DrawFrame();
    // The near box reaches 1 from the origin on each axis, so these points lie on its top and on
    // the face toward the camera.
    const Rgb topFace = AtScreenPoint(camera.WorldToScreenPoint(Vec3(0, 1, 0.3f)));
    const Rgb frontFace = AtScreenPoint(camera.WorldToScreenPoint(Vec3(0, 0, -1)));
    EXPECT_GT(Brightness(topFace), Brightness(frontFace)) << topFace << " vs " << frontFace;
    const engine::FrameLighting lighting = engine::DefaultLighting(engine::ResolveSkyColors(), engine::FrameView{});
    // The direction is the one the light travels in, so a sun overhead has a negative y.
    EXPECT_LT(lighting.sunDirection.y, -0.7f);
    const Rgb far = AtScreenPoint(camera.WorldToScreenPoint(Vec3(0, 10, 870)));
    // The sky's bottom colour (0.9, 0.7, 0.6) in bytes. The box itself has no green or blue, so
    // these values can only come from fog that covers it fully.
    EXPECT_TRUE(Near(far, Rgb{230, 179, 153}, 3)) << far;
}

}  // namespace
}  // namespace render_gl_test

namespace render_gl_test {
namespace {

using engine::Color;
using engine::Vec3;

// Draws the scene into a smaller image and checks that the result still fills the window and that
// points keep their place.
TEST_F(GlSceneTest, OnASoftwareRasteriserTheSceneIsDrawnSmallerAndScaledUpToTheWholeWindow) {
    ASSERT_TRUE(renderer().IsSoftware()) << "the tests run on the CPU rasteriser";
    // SetUp fixed the scale at 1, so the reduced one has to be asked for.
    renderer().SetSceneScale(engine::kSoftwareSceneScale);
    engine::Camera& camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    const Vec3 place(1.2f, 0.4f, 0);
    MakeRenderer(engine::BoxMesh(Vec3(1.4f)), MakeMaterial(Color{0.9f, 0.2f, 0.2f, 1}), place);
    DrawFrame();
    // One more pass than at full size: the composite that scales the scene up.
    EXPECT_EQ(renderer().counters().drawCalls, 1 + 1 + 1) << "the box, the sky and the composite";
    // The box still stands where the camera projects it, and the sky fills the corners of the window.
    const Rgb sky = ToRgb(engine::kDefaultSkyColor);
    EXPECT_FALSE(Near(AtScreenPoint(camera.WorldToScreenPoint(place)), sky));
    // Opposite corners show that the image is stretched over the whole window. At three quarters
    // it is only 48 pixels wide, and without stretching at least one of these corners would be
    // left uncovered.
    EXPECT_TRUE(Near(At(0, 0), sky, 3)) << At(0, 0);
    EXPECT_TRUE(Near(At(kSize - 1, kSize - 1), sky, 3)) << At(kSize - 1, kSize - 1);
    renderer().SetSceneScale(0.1f);
    EXPECT_FLOAT_EQ(renderer().sceneScale(), 0.25f) << "never below a quarter";
}

// The expected scales follow the square root of the reference's scene pixels over the window's
// pixels, kept between 0.5 and 0.75. The reference draws 405 × 720 = 291,600 pixels. For 720 ×
// 1280 the root of 291,600 / 921,600 is 0.5625. For 1080 × 1920 it would be 0.375, which the floor
// raises to 0.5, and for 360 × 640 it would be 1.125, which the upper limit brings down to 0.75.
TEST(SoftwareSceneScaleTest, ALargerWindowDrawsAboutAsManyScenePixelsAsTheReferenceWindow) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {540, 960, 0.75f},     // the reference: three quarters on each side
        {360, 640, 0.75f},     // smaller windows keep three quarters, not more
        {64, 64, 0.75f},
        {720, 1280, 0.5625f},  // 405x720, the reference's scene pixels
        {1280, 720, 0.5625f},  // turned on its side: the same
        {600, 1066, 0.675f},   // in between
        {1080, 1920, 0.5f},    // the floor: softer than that is not worth the pixels saved
        {2160, 3840, 0.5f},
    };
    for (const Case& c : cases) {
        const float scale = engine::SoftwareSceneScale(c.width, c.height);
        EXPECT_NEAR(scale, c.scale, 2e-3f) << c.width << "x" << c.height;
        // Only a scale strictly between the limits keeps the pixel count of the reference. At a
        // limit the count differs: 64 × 64 at 0.75 draws just 2,304 pixels.
        if (scale > engine::kSoftwareSceneMinScale && scale < engine::kSoftwareSceneScale) {
            const double pixels = double(c.width) * scale * double(c.height) * scale;
            EXPECT_NEAR(pixels, double(engine::kSoftwareScenePixels), 0.01 * engine::kSoftwareScenePixels)
                << c.width << "x" << c.height;
        }
    }
    // No area means nothing to divide by, so the result must be the ordinary upper scale and not
    // infinity.
    EXPECT_FLOAT_EQ(engine::SoftwareSceneScale(0, 0), engine::kSoftwareSceneScale) << "a window of no size";
}

// Switches between automatic and fixed scale twice, drawing after each change, because the
// automatic scale is worked out from the size passed to the draw.
TEST_F(GlSceneTest, TheSceneScaleFollowsTheWindowUntilItIsFixed) {
    // Undoes the fixed scale of 1 from SetUp; otherwise the first check would read that.
    renderer().UseAutomaticSceneScale();
    DrawFrame();
    EXPECT_FLOAT_EQ(renderer().sceneScale(), engine::SoftwareSceneScale(kSize, kSize));
    renderer().SetSceneScale(0.6f);
    DrawFrame();
    EXPECT_FLOAT_EQ(renderer().sceneScale(), 0.6f) << "a fixed scale holds for every window";
    // Draws at 1280 × 1280 without resizing the window, as the size is an argument of Draw.
    renderer().Draw(kSize * 20, kSize * 20);
    EXPECT_FLOAT_EQ(renderer().sceneScale(), 0.6f);
    renderer().UseAutomaticSceneScale();
    renderer().Draw(kSize * 20, kSize * 20);
    // For 1280 × 1280 the root is about 0.42, so the floor of 0.5 applies, while the 64 × 64
    // window gets 0.75.
    EXPECT_FLOAT_EQ(renderer().sceneScale(), engine::SoftwareSceneScale(kSize * 20, kSize * 20));
    EXPECT_LT(renderer().sceneScale(), engine::kSoftwareSceneScale) << "a 1280x1280 frame is drawn smaller";
}

}  // namespace
}  // namespace render_gl_test
