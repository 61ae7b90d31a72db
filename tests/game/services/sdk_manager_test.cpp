/*
 * Boots the game and checks that the SDK manager has one handler on each of three level events,
 * that a second Initialize adds none, and that its handlers log nothing. Listeners are counted by
 * receiver object, so handlers of other classes on the same event do not affect the count.
 */
#include "game/services/sdk_manager.h"

#include <gtest/gtest.h>

#include "booted_game.h"
#include "engine/prefs/prefs.h"

namespace {

using services_test::BootedGame;
using Vorn::Managers::SDKManager;
using Vorn::Managers::Events::EventManager;

size_t ListenersOf(EventTypes type, SDKManager& sdk) {
    size_t count = 0;
    for (const EventManager::SimpleCallback& callback :
         *BootedGame::Registry().EventManager().Listeners(type)) {
        if (callback.ReceiverObject() == &sdk) ++count;
    }
    return count;
}

TEST(SDKManagerTest, TheBootRegistersItsHandlersOnceForTheRun) {
    BootedGame game;
    game.Boot();
    SDKManager* sdk = BootedGame::Registry().SdkManager();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk, SDKManager::Instance());
    EXPECT_TRUE(sdk->isInitialized);
    for (EventTypes type : {EventTypes::LevelStart, EventTypes::LevelFail, EventTypes::LevelSuccess}) {
        EXPECT_EQ(ListenersOf(type, *sdk), 1u) << EventTypeName(type);
    }

    sdk->Initialize();
    EXPECT_EQ(ListenersOf(EventTypes::LevelStart, *sdk), 1u) << "a second start registers nothing";

    // The handlers take whatever the events carry and report it nowhere (the menu manager's own
    // "Fail" line on the same event is not theirs).
    engine::LogCapture log;
    BootedGame::Registry().EventManager().InvokeEvent(EventTypes::LevelFail, nullptr);
    Vorn::Managers::Events::IntArgs level(3);
    // Called directly, past the event bus, once with a payload and once with null.
    sdk->LogLevelStartEvent(&level);
    sdk->LogLevelCompleteEvent(nullptr);
    // Passes for any number of "Fail" lines, including none; one line with other text fails it.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text, "Fail") << "only the menu manager reports";
}

}  // namespace
