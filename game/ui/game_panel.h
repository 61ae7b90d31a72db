#pragma once
// GamePanel: the in-game panel: the level number, one display per currency, the settings button and two
// groups of scene objects, one shown while a level is played and one while the chapter map is on screen.
// currencyPanels[i] always shows currency i: the reward animations find their display by that index.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/currency/currency_ui.h"
#include "game/ui/panel_manager.h"

namespace Vorn::Managers::Menu {

class GamePanel : public PanelManager {
public:
    std::vector<engine::Ref<engine::GameObject>> MapSceneObjects;
    std::vector<engine::Ref<engine::GameObject>> LevelObjects;
    engine::Ref<engine::GameObject> settingsButton;
    engine::Ref<engine::Text> levelText;      // may be none
    engine::Ref<engine::Text> nextLevelText;  // may be none
    std::vector<engine::Ref<CurrencyUI>> currencyPanels;
    engine::Ref<engine::Transform> currencyParent;

    void Initialize() override;
    void OpenMapObjects();
    void LevelLoaded(Events::EventArgs* args);
    // Listener of CurrencySpent and CurrencyEarned; runs after the currency manager's, so the balance
    // it shows is already the changed one.
    void SpendMoney(Events::EventArgs* cData);
    void SetButtons();
    // IndexError for an index with no display.
    CurrencyUI& Display(int32_t currencyId) const;
};

}  // namespace Vorn::Managers::Menu
