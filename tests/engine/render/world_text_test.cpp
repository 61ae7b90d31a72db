/*
 * Checks three pieces of render code that need no GL context. The anchor table calls a static
 * function and needs no scene, while the text and sky tests use SceneTest, whose constructor loads
 * an empty scene called "Main". The sky test moves the active scene back and forth to show that
 * RenderSettings reads and writes the sky of whichever scene is active.
 */
#include "engine/render/world_text.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_settings.h"
#include "render_test_support.h"

namespace engine {
namespace {

// Pivot y grows upward: the upper row has y = 1 and the lower row y = 0.
TEST(WorldTextAnchor, PivotsRunLeftToRightAndUpperToLower) {
    const std::pair<TextAnchor3D, Vec2> table[] = {
        {TextAnchor3D::UpperLeft, {0, 1}},          {TextAnchor3D::UpperCenter, {0.5f, 1}},
        {TextAnchor3D::UpperRight, {1, 1}},         {TextAnchor3D::MiddleLeft, {0, 0.5f}},
        {TextAnchor3D::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor3D::MiddleRight, {1, 0.5f}},
        {TextAnchor3D::LowerLeft, {0, 0}},          {TextAnchor3D::LowerCenter, {0.5f, 0}},
        {TextAnchor3D::LowerRight, {1, 0}}};
    for (const auto& [anchor, pivot] : table)
        EXPECT_EQ(WorldText::AnchorPivot(anchor), pivot) << static_cast<int>(anchor);
}

class WorldTextTest : public render_test::SceneTest {};

TEST_F(WorldTextTest, HoldsItsTextAndMeasuresLines) {
    auto& text = GameObject::Create("place").AddComponent<WorldText>();
    // A text that was not set yet has no lines, not one empty line.
    EXPECT_EQ(text.lineCount(), 0);
    text.SetText("1st");
    EXPECT_EQ(text.text(), "1st");
    EXPECT_EQ(text.lineCount(), 1);
    text.SetText("1st\nplace");
    EXPECT_EQ(text.lineCount(), 2);
    // Size 0.5 times font size 20 is 10, and the line height expected from them is 1.
    text.characterSize = 0.5f;
    text.fontSize = 20;
    EXPECT_FLOAT_EQ(text.lineHeight(), 1.0f);
}

class RenderSettingsTest : public render_test::SceneTest {};

TEST_F(RenderSettingsTest, TheSkyBelongsToTheActiveScene) {
    Ref<Scene> main = SceneManager::GetActiveScene();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    auto dusk = std::make_shared<Material>("Dusk");
    RenderSettings::SetSkybox(dusk);
    EXPECT_EQ(main->skybox, dusk);

    SceneManager::Register("Level", "Scenes/Level", [](Scene&) {});
    Ref<Scene> level = SceneManager::LoadScene("Level", LoadSceneMode::Additive);
    SceneManager::SetActiveScene(level);
    // Main still holds dusk, so null here proves that the new scene does not inherit it.
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    level->skybox = std::make_shared<Material>("Night");
    EXPECT_EQ(RenderSettings::skybox()->name(), "Night");
    SceneManager::SetActiveScene(main);
    EXPECT_EQ(RenderSettings::skybox(), dusk);
}

}  // namespace
}  // namespace engine
