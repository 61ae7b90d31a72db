// A finished race pays by place, through the drops, from what the store says the race owes: earned as
// the pieces arrive, paid in full when the level is left early, and never paid twice, also when the
// game stops at any moment of the flight (a copy of the store's files taken then is what a killed
// process leaves behind).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "currency_test_support.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_manager.h"
#include "game/currency/currency_ui.h"
#include "game/currency/payout_ledger.h"
#include "game/currency/race_payouts.h"
#include "game/events/event_runner.h"
#include "game/race/driver_info.h"
#include "game/race/finish_show_room.h"
#include "game/race/player_component_infos.h"
#include "game/ui/game_panel.h"
#include "game/ui/menu_manager.h"
#include "support/game_world.h"

namespace {

namespace fs = std::filesystem;
using currency_test::TempDir;
using Vorn::Managers::CurrencyManager;
using Vorn::Managers::MainManager;
using Vorn::Managers::PayoutLedger;
using Vorn::Managers::Events::EventRunner;

constexpr double kTableOpens = FinishShowRoom::kShowDelay + FinishShowRoom::kTableDelay;

TEST(RacePayoutTable, EveryPlacePaysCoinsAndAFirstPlaceADiamondToo) {
    currency_test::RegistryWorld world;
    auto& currencies = engine::Assets::Load<CurrencyManager>("managers/CurrencyManager");
    struct Case {
        int place, coins, diamonds;
    };
    const Case cases[] = {{1, 100, 1}, {2, 75, 0}, {3, 60, 0}, {4, 40, 0}, {7, 10, 0}, {12, 10, 0}};
    int previous = 1 << 30;
    for (const Case& c : cases) {
        const auto payout = currencies.PayoutFor(c.place);
        ASSERT_EQ(payout.size(), 2u);
        EXPECT_EQ(payout[0], std::make_pair(0, c.coins)) << "place " << c.place;
        EXPECT_EQ(payout[1], std::make_pair(1, c.diamonds)) << "place " << c.place;
        EXPECT_GT(payout[0].second, 0) << "even the last place earns something";
        EXPECT_LE(payout[0].second, previous) << "a better place never pays less";
        previous = payout[0].second;
    }
}

// The booted game on a store file, racing its first level to a chosen place.
class RacePayoutTest : public ::testing::Test {
protected:
    RacePayoutTest()
        : game(std::make_unique<testing_support::GameWorld>(engine::PreferenceStore::Open(folder.path()))),
          world(*game) {
        world.Boot();
        world.RunSeconds(1.5);
    }
    static CurrencyManager& Currencies() { return *MainManager::Instance()->CurrencyManager(); }
    static int Balance(int id) { return Currencies().At(id).currencyAmount; }
    static int Shown(int id) {
        return MainManager::Instance()->MenuManager()->GamePanel()->Display(id).currencyAmount;
    }
    void Finish(int place) {
        GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(place, "");
        EventRunner::LevelStart();
        EventRunner::LevelSuccess();
    }
    // What a process killed now leaves on disk: the database with its write-ahead log.
    fs::path Snapshot(int n) {
        const fs::path into = snapshots.path() / std::to_string(n);
        fs::create_directories(into);
        const fs::path store = folder.path() / engine::PreferenceStore::kFileName;
        for (const char* suffix : {"", "-wal"}) {
            const fs::path file = store.string() + suffix;
            if (fs::exists(file))
                fs::copy_file(file, into / (std::string(engine::PreferenceStore::kFileName) + suffix));
        }
        return into;
    }

    TempDir folder;
    TempDir snapshots;
    std::unique_ptr<testing_support::GameWorld> game;
    testing_support::GameWorld& world;
};

TEST_F(RacePayoutTest, ThePiecesEarnAsTheyArriveAndTheDisplayCountsUp) {
    Finish(2);
    EXPECT_EQ(PayoutLedger::Owed(0), 75) << "owed from the finish on";
    EXPECT_EQ(Balance(0), 0);
    world.RunSeconds(kTableOpens + 0.3);
    EXPECT_EQ(Balance(0), 0) << "nothing is earned before a piece arrives";
    world.RunSeconds(6.0);
    EXPECT_EQ(Balance(0), 75);
    EXPECT_EQ(Shown(0), 75);
    EXPECT_EQ(PayoutLedger::Owed(0), 0);
    EXPECT_EQ(Balance(1), 0) << "no diamond for a second place";

    // Kept by the store, as a new start reads it.
    engine::Prefs::Install(engine::PreferenceStore::Open(folder.path()));
    EXPECT_EQ(engine::Prefs::GetInt("Currency0"), 75);
}

TEST_F(RacePayoutTest, LeavingTheLevelMidFlightPaysTheRestAtOnceAndTheLatePiecesNothing) {
    Finish(1);
    // Some pieces have arrived, others are flying.
    double flown = kTableOpens;
    while (Balance(0) == 0 && flown < kTableOpens + 6.0) {
        world.RunSeconds(0.05);
        flown += 0.05;
    }
    ASSERT_GT(Balance(0), 0);
    ASSERT_LT(Balance(0), 100) << "the show should still be running";
    EventRunner::LevelRestart();
    EXPECT_EQ(Balance(0), 100);
    EXPECT_EQ(Balance(1), 1);
    EXPECT_EQ(PayoutLedger::Owed(0), 0);
    world.RunSeconds(6.0);
    EXPECT_EQ(Balance(0), 100) << "never paid twice";
    EXPECT_EQ(Balance(1), 1);
    EXPECT_EQ(Shown(0), 100);
}

TEST_F(RacePayoutTest, AGameStoppedAtAnyMomentOfThePayoutFindsItPaidOnceAtTheNextStart) {
    engine::Prefs::SetInt("Currency0", 500);
    Currencies().At(0).currencyAmount = 500;
    Finish(1);
    std::vector<fs::path> stops{Snapshot(0)};
    for (int frame = 0; frame < int((kTableOpens + 4.0) * 60); frame += 6) {
        world.app.RunFrames(6);
        stops.push_back(Snapshot(int(stops.size())));
    }
    ASSERT_EQ(Balance(0), 600);
    game.reset();
    for (const fs::path& stop : stops) {
        auto store = engine::PreferenceStore::Open(stop);
        const int onDisk = store->GetInt("Currency0");
        const int owed = store->GetInt(PayoutLedger::OwedKey(0));
        EXPECT_EQ(onDisk + owed, 600) << stop.filename() << ": the balance and what is owed together";
        // A new start pays what is owed before any display shows a balance.
        testing_support::GameWorld restarted(std::move(store));
        restarted.Boot();
        restarted.RunSeconds(0.2);
        EXPECT_EQ(Balance(0), 600) << stop.filename();
        EXPECT_EQ(Balance(1), 1) << stop.filename();
        EXPECT_EQ(engine::Prefs::GetInt("Currency0"), 600) << stop.filename();
        EXPECT_EQ(engine::Prefs::GetInt(PayoutLedger::OwedKey(0)), 0) << stop.filename();
    }
}

}  // namespace
