// The developers' overlay in the booted game: F3 and a three-finger tap show and hide it, it reads the
// race as it runs, and its switch shows the physics bounds.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/game_classes_references.h"
#include "game/ui/debug_overlay.h"
#include "support/game_world.h"

namespace {

using Vorn::Utility::Debugger::DebugOverlay;

class DebugOverlayInGame : public ::testing::Test {
protected:
    // Done here and not in a constructor because ASSERT macros need a void function, and a fatal
    // failure in SetUp skips the test body.
    void SetUp() override {
        world.Boot();
        // Runs only as many frames as the references need to appear. The limit of 240 turns a boot
        // that never gets there into a failure instead of an endless loop.
        for (int frame = 0; frame < 240 && !GameClassesReferences::Instance; ++frame) world.app.RunFrame();
        ASSERT_TRUE(GameClassesReferences::Instance);
        overlay = engine::FindObjectOfType<DebugOverlay>();
        ASSERT_NE(overlay, nullptr);
    }

    // Finds a line by the name of its game object, not by its content, and skips null entries.
    std::string Line(const char* name) {
        for (const auto& text : overlay->debugger()->texts)
            if (text && text->gameObject().name() == name) return std::string(text->text());
        return "";
    }

    testing_support::GameWorld world;
    engine::ScriptedInput input;
    DebugOverlay* overlay = nullptr;
};

TEST_F(DebugOverlayInGame, StartsHiddenAndF3ShowsAndHidesIt) {
    EXPECT_FALSE(overlay->shown());
    // The overlay component can be found while its panel is inactive, so the flag and the panel
    // object are checked separately.
    EXPECT_FALSE(overlay->panel()->activeInHierarchy());
    input.KeyPress(engine::KeyCode::F3);
    world.app.RunFrames(2);
    EXPECT_TRUE(overlay->shown());
    EXPECT_TRUE(overlay->panel()->activeInHierarchy());
    input.KeyPress(engine::KeyCode::F3);
    world.app.RunFrames(2);
    EXPECT_FALSE(overlay->shown());
}

TEST_F(DebugOverlayInGame, AThreeFingerTapTogglesOnceUntilTheFingersLift) {
    for (int finger = 0; finger < 3; ++finger) input.PointerDown(engine::Vec2(300.0f + finger * 100.0f, 900.0f), finger);
    world.app.RunFrames(10);  // held: one toggle, not one per frame
    EXPECT_TRUE(overlay->shown());
    for (int finger = 0; finger < 3; ++finger) input.PointerUp(finger);
    world.app.RunFrames(2);
    // The same three fingers come down again after lifting. This second tap must toggle once more,
    // which hides the overlay.
    for (int finger = 0; finger < 3; ++finger) input.PointerDown(engine::Vec2(300.0f + finger * 100.0f, 900.0f), finger);
    world.app.RunFrames(2);
    EXPECT_FALSE(overlay->shown());
}

TEST_F(DebugOverlayInGame, ShownInARaceItReadsTheRaceAndItsSwitchShowsThePhysicsBounds) {
    overlay->SetShown(true);
    // The pointer is not lifted in this test, so the touch stays held while the race runs.
    input.PointerDown(engine::Vec2(540.0f, 420.0f));  // the race starts and the car drives
    world.RunSeconds(3.0);
    // With a start position of 0, rfind matches only at the very beginning, so a result of 0 means
    // the line starts with that prefix.
    EXPECT_EQ(Line("Speed").rfind("speed ", 0), 0u) << Line("Speed");
    EXPECT_NE(Line("Speed"), "speed 0.0");
    EXPECT_EQ(Line("Place").rfind("place ", 0), 0u);
    EXPECT_NE(Line("Progress").find('%'), std::string::npos);
    EXPECT_EQ(Line("Balancing").rfind("balancing stage 1/", 0), 0u) << Line("Balancing");
    // Showing the overlay alone draws no bounds; the switch is still off at this point.
    EXPECT_EQ(overlay->physicsBounds()->shownCount(), 0);

    engine::Toggle& bounds = *overlay->debugger()->toggles.at(0);
    bounds.SetIsOn(true);
    world.app.RunFrames(2);
    // The road, the barriers, the finish and the cars at least.
    EXPECT_GT(overlay->physicsBounds()->shownCount(), 8);
    // Hiding the overlay also disables the bounds component, but leaves the toggle alone. The
    // bounds therefore come back below without another SetIsOn.
    overlay->SetShown(false);
    world.app.RunFrames(1);
    EXPECT_FALSE(overlay->physicsBounds()->isActiveAndEnabled());
    overlay->SetShown(true);
    world.app.RunFrames(2);
    EXPECT_GT(overlay->physicsBounds()->shownCount(), 8) << "the switch is remembered";
}

}  // namespace
