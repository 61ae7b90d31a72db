/*
 * Checks the walk that visits a canvas's graphics from back to front, handing the callback each
 * graphic with its rectangle and combined group state. One hierarchy mixes visible, faded,
 * disabled and inactive elements with a nested canvas, and the callback records what it is given.
 */
#include "engine/ui/canvas_walk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::UITest;

using CanvasWalkTest = UITest;

TEST_F(CanvasWalkTest, GraphicsComeInDrawingOrderWithTheirGroupsAndRectangles) {
    Canvas& canvas = MakeCanvas();
    GameObject& root = canvas.gameObject();
    Image& back = Box(root, "back", 0, 0, 1080, 1920);
    Box(back.gameObject(), "onBack", 10, 10, 50, 50);
    GameObject& faded = CreateUIChild(root, "faded");
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Box(faded, "dim", 0, 0, 300, 200);
    GameObject& gone = CreateUIChild(root, "gone");
    // The image below is enabled and active; the zero alpha of its group alone keeps it out of the
    // walk.
    gone.AddComponent<CanvasGroup>().SetAlpha(0.0f);
    Box(gone, "underGone", 0, 0, 300, 200);
    Box(root, "off", 0, 0, 10, 10).SetEnabled(false);
    Box(root, "hidden", 0, 0, 10, 10).gameObject().SetActive(false);
    GameObject& popup = CreateUIChild(root, "popup");
    Canvas& own = popup.AddComponent<Canvas>();
    // Sorting on its own takes the popup out of the outer canvas's walk, so "onPopup" must be
    // missing from the first list and be the whole of the second.
    own.SetOverrideSorting(true);
    Box(popup, "onPopup", 0, 0, 10, 10);

    std::vector<std::string> order;
    std::vector<float> alphas;
    Rect dimRect;
    ForEachGraphicInDrawOrder(canvas, [&](Graphic& g, const Rect& rect, const GroupState& groups) {
        order.push_back(g.gameObject().name());
        alphas.push_back(groups.alpha);
        if (g.gameObject().name() == "dim") dimRect = rect;
    });
    EXPECT_THAT(order, ElementsAre("back", "onBack", "dim")) << "nothing under a group faded out";
    EXPECT_THAT(alphas, ElementsAre(1.0f, 1.0f, 0.5f));
    EXPECT_EQ(dimRect, (Rect{0, 0, 300, 200}));

    order.clear();
    ForEachGraphicInDrawOrder(
        own, [&](Graphic& g, const Rect&, const GroupState&) { order.push_back(g.gameObject().name()); });
    EXPECT_THAT(order, ElementsAre("onPopup")) << "a canvas that sorts on its own is walked on its own";
}

}  // namespace
}  // namespace engine
