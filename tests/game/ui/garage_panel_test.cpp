// The garage in the booted game: reached from the chapter map, its rows pressed as a player presses
// them, and the car it sells is the player's car in the next race.
#include "game/ui/garage_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "booted_menu.h"
#include "engine/core/find_objects.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "game/core/game_classes_references.h"
#include "game/currency/currency_manager.h"
#include "game/currency/currency_ui.h"
#include "game/events/event_runner.h"
#include "game/race/player_component_infos.h"
#include "game/ui/game_panel.h"

namespace {

using Vorn::Managers::GarageShelf;
using Vorn::Managers::Menu::GaragePanel;

// Each helper looks its object up anew on every call, so none of them hands out something that a
// level load has since replaced. A reference kept in a test body across a load has no such
// protection.
class GaragePanelTest : public ui_test::BootedMenuTest {
protected:
    GaragePanel& Garage() { return *Find(Menu().gameObject(), "GaragePanel").GetComponent<GaragePanel>(); }
    Vorn::Managers::CurrencyManager& Currencies() { return *Registry().CurrencyManager(); }
    // Changes the amount of the currency at index 0 and then stores it, so that the balance in
    // memory and the stored one agree.
    void SetCoins(int coins) {
        Currencies().At(0).currencyAmount = coins;
        Currencies().At(0).SetPlayerPref();
    }
    // Gives the row's Button object, the part that is pressed. State reads the text of the
    // button's own child, so both go through the same path and a renamed row breaks both.
    engine::GameObject& Row(const std::string& name) {
        return Find(Garage().gameObject(), "SafeArea/Window/" + name + "/Button");
    }
    const std::string& State(const std::string& name) {
        return Row(name).FindChild("State")->GetComponent<engine::Text>()->text();
    }
    // The player's car model of the level now loaded.
    static engine::GameObject& PlayerModel() {
        return *GameClassesReferences::Instance->PlayerComponentInfos->gameObject().FindChild("CarModel");
    }
    // The load type has to be set before the restart is raised, since a test may have left it on
    // the map. The two seconds let the load end before PlayerModel is asked for the new car.
    void NextRace() {
        Registry().loadType = Vorn::Managers::LoadType::Level;
        Vorn::Managers::Events::EventRunner::LevelRestart();
        world.RunSeconds(2.0);
    }
};

TEST_F(GaragePanelTest, TheMapsGarageButtonOpensItAndItsRowsBuyOrChoose) {
    SetCoins(320);
    // The counter and the load type are set before LevelFinish is raised, so that leaving the
    // level leads to the map, where the garage button is.
    engine::Prefs::SetInt("Level", 2);
    Registry().loadType = Vorn::Managers::LoadType::MapScene;
    Vorn::Managers::Events::EventRunner::LevelFinish();
    world.RunSeconds(3.0);
    Press(Find(Menu().GamePanel()->gameObject(), "SafeArea/MapSceneObjects/GarageButton"));
    world.RunSeconds(0.5);
    ASSERT_EQ(Garage().canvasGroup->alpha(), 1.0f) << "the garage is shown";
    EXPECT_EQ(State("Car0"), "IN USE");
    EXPECT_EQ(State("Car1"), "300 coins");
    EXPECT_EQ(State("Car2"), "3 diamonds");

    // A refused purchase must change nothing: the row still shows its price and the car in use
    // stays in use.
    Press(Row("Car2"));
    EXPECT_EQ(Garage().status->text(), "Not enough diamonds");
    EXPECT_EQ(State("Car2"), "3 diamonds");
    EXPECT_EQ(State("Car0"), "IN USE");

    // 320 coins less the price of 300 leave 20. Buying also chooses the car, so the one used
    // before falls back to owned.
    Press(Row("Car1"));
    EXPECT_EQ(Currencies().At(0).currencyAmount, 20);
    EXPECT_EQ(State("Car1"), "IN USE");
    EXPECT_EQ(State("Car0"), "OWNED");
    // The balance is right at once, while the display is given a second to catch up.
    world.RunSeconds(1.0);
    EXPECT_EQ(Menu().GamePanel()->Display(0).currencyAmount, 20) << "the display follows the balance";

    Press(Row("Car0"));
    EXPECT_EQ(State("Car0"), "IN USE") << "an owned car is chosen for nothing";
    EXPECT_EQ(Currencies().At(0).currencyAmount, 20);
}

TEST_F(GaragePanelTest, TheBoughtCarIsThePlayersCarInTheNextRace) {
    EXPECT_NE(PlayerModel().FindChild("Body"), nullptr) << "the first shell before anything is bought";
    SetCoins(1000);
    Garage().Open();
    // Both purchases are asserted, as the checks after the race mean nothing unless the model and
    // the paint are owned.
    ASSERT_EQ(Garage().Press(GarageShelf::Models, 1), Vorn::Managers::PurchaseResult::Bought);
    ASSERT_EQ(Garage().Press(GarageShelf::Paints, 1), Vorn::Managers::PurchaseResult::Bought);
    NextRace();

    // Asked for only after the load, because the model seen at the start of the test belonged to
    // the level that was left.
    engine::GameObject& model = PlayerModel();
    engine::GameObject* shell = model.FindChild("BodyMuscle");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(model.FindChild("Body"), nullptr);
    const engine::Color paint = Garage().catalog->paints[1].color;
    bool painted = false;
    for (const auto& material : shell->GetComponent<engine::MeshRenderer>()->materials()) {
        // Only the material named CarBody is compared. If the shell has none of that name, painted
        // stays false and the test fails.
        if (material && material->name() == "CarBody") painted = material->color() == paint;
    }
    EXPECT_TRUE(painted) << "the body wears the bought paint";
}

}  // namespace
