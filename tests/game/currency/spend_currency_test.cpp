/*
 * Spends from a balance of 30 through the event runner and checks three outcomes: exactly enough,
 * one too many, and a currency that does not exist. A counting listener on the same bus shows
 * whether CurrencySpent was raised, and the manager and the stored preference show whether the
 * amount was taken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "currency_test_support.h"
#include "engine/core/errors.h"
#include "game/events/event_runner.h"

namespace currency_test {
namespace {

using Vorn::Managers::Events::EventRunner;

// Spending goes through the runner, which raises CurrencySpent only when the balance covers it; the
// manager's listener then takes the amount off.
class SpendCurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.currencies = {MakeCurrency(0, false), MakeCurrency(0, true)};
        world.registry->currencyManager = &manager;
        // Stored before Initialize, which takes the opening balance from the preference; set
        // afterwards, the manager would not start at 30.
        engine::Prefs::SetInt("Currency0", 30);
        manager.Initialize();
        world.Bus().Register(::EventTypes::CurrencySpent,
                             EventManager::SimpleCallback::Function([this](auto*) { ++spentRaises; }), false);
    }

    RegistryWorld world;
    CurrencyManager manager;
    int spentRaises = 0;
};

TEST_F(SpendCurrencyTest, SpendingExactlyTheBalanceIsAffordableAndLeavesZero) {
    EXPECT_TRUE(EventRunner::SpendCurrency(0, 30, false));
    EXPECT_EQ(spentRaises, 1);
    EXPECT_EQ(manager.currencies[0].currencyAmount, 0);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt("Currency0", -1), 0);
}

TEST_F(SpendCurrencyTest, SpendingMoreThanTheBalanceChangesNothingAndRaisesNothing) {
    EXPECT_FALSE(EventRunner::SpendCurrency(0, 31, false));
    EXPECT_EQ(spentRaises, 0);
    EXPECT_EQ(manager.currencies[0].currencyAmount, 30);
    EXPECT_EQ(engine::Prefs::GetInt("Currency0", -1), 30);
}

TEST_F(SpendCurrencyTest, AnUnknownCurrencyFailsBeforeAnythingIsRaised) {
    EXPECT_THROW(EventRunner::SpendCurrency(2, 1, false), engine::IndexError);
    EXPECT_EQ(spentRaises, 0);
}

}  // namespace
}  // namespace currency_test
