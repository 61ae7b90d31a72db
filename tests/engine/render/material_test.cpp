/*
 * Checks how materials keep named colours and how renderers hold materials in numbered slots. A
 * material is shared by reference, so a change made through one renderer is seen by the others
 * until one of them puts a clone in its slot. The slot tests need game objects and therefore run
 * on the scene fixture, while the plain material tests do not.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "render_test_support.h"

namespace engine {
namespace {

TEST(Material, StartsWithItsMainColourAndAddsPropertiesWhenSet) {
    Material m("Background", Color::red());
    EXPECT_EQ(m.name(), "Background");
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_EQ(m.color(), Color::red());
    EXPECT_FALSE(m.HasProperty("_TopColor"));

    m.SetColor("_TopColor", Color::blue());
    m.SetColor("_BottomColor", Color::green());
    m.SetColor("_TopColor", Color::yellow());
    // The overload without a name writes "_Color", the same property that the constructor fills
    // and color() reads.
    m.SetColor(Color::cyan());
    EXPECT_EQ(m.GetColor("_TopColor"), Color::yellow());
    EXPECT_EQ(m.GetColor("_BottomColor"), Color::green());
    EXPECT_EQ(m.GetColor("_Color"), Color::cyan());
    // Five colours were written, counting the constructor's, but only under three names: _Color,
    // _TopColor and _BottomColor.
    EXPECT_EQ(m.colorProperties().size(), 3u) << "setting a property twice does not add it twice";
}

TEST(Material, AMissingPropertyIsAKeyErrorNamingItAndTheMaterial) {
    // Being const, the material can only be read, so a failed lookup has to throw rather than add
    // a default entry.
    const Material m("Gauge");
    try {
        m.GetColor("_Emission");
        FAIL() << "no error";
    } catch (const KeyError& e) {
        EXPECT_STREQ(e.what(), "material 'Gauge' has no property '_Emission'");
    }
}

// Independence is tested both ways: changes to the clone do not reach the original, and a later
// change to the original does not reach the clone.
TEST(Material, AClonesPropertiesAreItsOwn) {
    auto shared = std::make_shared<Material>("Car", Color::red());
    shared->SetColor("_TopColor", Color::white());
    MaterialRef copy = shared->Clone("Car (copy)");
    EXPECT_EQ(copy->name(), "Car (copy)");
    EXPECT_EQ(copy->GetColor("_TopColor"), Color::white());

    copy->SetColor(Color::blue());
    copy->SetColor("_Glow", Color::green());
    shared->SetColor("_TopColor", Color::black());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_FALSE(shared->HasProperty("_Glow"));
    EXPECT_EQ(copy->GetColor("_TopColor"), Color::white());
}

class MeshRendererTest : public render_test::SceneTest {};

// An index equal to the number of slots appends, and a smaller one replaces. With two slots
// filled, index 2 would append, but 3 is refused because it would leave a gap.
TEST_F(MeshRendererTest, MaterialSlotsAreCheckedAndAppendAtTheEnd) {
    auto& renderer = GameObject::Create("car").AddComponent<MeshRenderer>();
    renderer.mesh = BoxMesh({1, 1, 2});
    EXPECT_THROW(renderer.material(), IndexError) << "no materials yet";
    auto body = std::make_shared<Material>("Body");
    auto glass = std::make_shared<Material>("Glass");
    renderer.SetMaterial(0, body);
    renderer.SetMaterial(1, glass);
    EXPECT_THROW(renderer.SetMaterial(3, body), IndexError);
    EXPECT_THROW(renderer.SetMaterial(-1, body), IndexError);
    EXPECT_THROW(renderer.material(2), IndexError);
    EXPECT_EQ(renderer.material(1), glass);
    renderer.SetMaterial(1, body);
    EXPECT_EQ(renderer.material(1), body);
    // Writing slot 1 a second time replaced the glass and did not add a third slot.
    EXPECT_EQ(renderer.materials().size(), 2u);
}

TEST_F(MeshRendererTest, RenderersShareAMaterialUntilOneTakesAClone) {
    auto shared = std::make_shared<Material>("Opponent", Color::green());
    auto& a = GameObject::Create("a").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("b").AddComponent<MeshRenderer>();
    a.SetMaterials({shared});
    b.SetMaterials({shared});
    a.material()->SetColor(Color::red());
    EXPECT_EQ(b.material()->color(), Color::red());
    // The clone is made while the shared colour is red and goes into b's slot only, so the later
    // blue reaches a but not b.
    b.SetMaterial(0, b.material()->Clone("Opponent (b)"));
    a.material()->SetColor(Color::blue());
    EXPECT_EQ(b.material()->color(), Color::red());
}

}  // namespace
}  // namespace engine
