/*
 * Checks how nested canvas groups pass alpha, touch blocking and interactability down to the
 * elements beneath them. The fixture puts a button inside a nested group inside an outer group,
 * with a full-screen backdrop behind. The tests change settings on the two groups, then read the
 * button's colour or tap through the shared input. Click recorders on the backdrop and the button
 * write to one journal, so its entries show which of the two a tap reached.
 */
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::ClickRecorder;
using testing::UITest;

class CanvasGroupTest : public UITest {
protected:
    CanvasGroupTest() {
        GameObject& root = MakeCanvas().gameObject();
        // A full-screen backdrop, then a panel in a group with a nested group holding a button.
        backdrop = &Box(root, "backdrop", 0, 0, 1080, 1920);
        backdrop->gameObject().AddComponent<ClickRecorder>().journal = &journal;
        panel = &CreateUIChild(root, "panel");
        RectTransform::Of(*panel).StretchToParent();
        outer = &panel->AddComponent<CanvasGroup>();
        GameObject& inner = CreateUIChild(*panel, "inner");
        RectTransform::Of(inner).StretchToParent();
        nested = &inner.AddComponent<CanvasGroup>();
        button = &Box(inner, "button", 100, 100, 200, 100);
        button->gameObject().AddComponent<ClickRecorder>().journal = &journal;
    }

    std::vector<std::string> journal;
    Image* backdrop = nullptr;
    GameObject* panel = nullptr;
    CanvasGroup* outer = nullptr;
    CanvasGroup* nested = nullptr;
    Image* button = nullptr;
};

TEST_F(CanvasGroupTest, NestedAlphasMultiplyUntilAGroupIgnoresItsParents) {
    button->SetColor(Color{1, 1, 1, 0.8f});
    outer->SetAlpha(0.5f);
    nested->SetAlpha(0.5f);
    // 0.8 from the image's own colour times 0.5 and 0.5 from the two groups gives 0.2.
    EXPECT_FLOAT_EQ(button->EffectiveColor().a, 0.2f);

    // Cuts the outer group out of the product: 0.8 * 0.5 = 0.4.
    nested->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(button->EffectiveColor().a, 0.4f);

    // Disabling the group also drops its ignore flag, so the outer 0.5 applies again. The result
    // is 0.4 as before, by another path.
    nested->SetEnabled(false);
    EXPECT_FLOAT_EQ(button->EffectiveColor().a, 0.4f) << "a disabled group changes nothing";
    EXPECT_FLOAT_EQ(backdrop->EffectiveColor().a, 1.0f);
}

TEST_F(CanvasGroupTest, AGroupThatDoesNotBlockLetsTouchesThroughToWhatIsBehind) {
    Tap(Vec2(150, 150));
    outer->SetBlocksRaycasts(false);
    Tap(Vec2(150, 150));
    // The nested group still blocks raycasts itself; detached from the outer one, it makes the
    // button catch the third tap.
    nested->SetIgnoreParentGroups(true);
    Tap(Vec2(150, 150));
    EXPECT_EQ(journal, (std::vector<std::string>{"button.down", "button.up", "button.click", "backdrop.down",
                                                 "backdrop.up", "backdrop.click", "button.down", "button.up",
                                                 "button.click"}));
}

TEST_F(CanvasGroupTest, ButtonsBelowANonInteractableGroupStillCatchTouchesButDoNotClick) {
    Button& real = button->gameObject().AddComponent<Button>();
    int clicks = 0;
    real.onClick.AddListener([&clicks] { ++clicks; });
    outer->SetInteractable(false);
    EXPECT_EQ(real.currentState(), SelectionState::Disabled);
    EXPECT_FLOAT_EQ(button->rendererColor().a, real.colors().disabledColor.a) << "it shows its disabled look";
    Tap(Vec2(150, 150));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal.front(), "button.down") << "the touch did not go through to the backdrop";

    outer->SetInteractable(true);
    EXPECT_EQ(real.currentState(), SelectionState::Normal);
    Tap(Vec2(150, 150));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
