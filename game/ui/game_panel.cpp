/*
 * Keeps the in-game panel in step with the registry: Initialize subscribes to currency and level
 * events and makes one display per currency, and later events update those displays and the level
 * texts. SpendMoney and LevelLoaded reach a display through Display, with the currency's id as its
 * index. Amounts are read from the currency manager at each update, not taken from the event.
 * Initialize has to finish before such an event arrives, since Display throws for an index not yet
 * made.
 */
#include "game/ui/game_panel.h"

#include "engine/core/math/mathf.h"
#include "engine/ui/rect_transform.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/templates.h"
#include "game/core/asset_manager.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/ui/saved_level.h"

namespace Vorn::Managers::Menu {

using Events::EventManager;

namespace {
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) object.Checked().SetActive(active);
}

CurrencyManager& Currencies() {
    CurrencyManager* currencies = MainManager::Instance()->CurrencyManager();
    if (!currencies) throw engine::NullReferenceError("the registry has no currency manager");
    return *currencies;
}
}  // namespace

// currencyPanels must be empty beforehand: displays are appended, so an entry already there would
// shift them off their currency ids. For the same reason it is to be called once.
void GamePanel::Initialize() {
    PanelManager::Initialize();
    Appear(nullptr);
    MainManager* registry = MainManager::Instance();
    EventManager& events = registry->EventManager();
    using Cb = EventManager::SimpleCallback;
    // Earning and spending share a handler, because it shows the resulting balance and needs no
    // direction of change.
    events.Register(EventTypes::CurrencySpent, Cb(this, &GamePanel::SpendMoney), false);
    events.Register(EventTypes::CurrencyEarned, Cb(this, &GamePanel::SpendMoney), false);
    events.Register(EventTypes::LevelLoaded, Cb(this, &GamePanel::LevelLoaded), false);
    std::vector<Currencies::Currency>& currencies = Currencies().currencies;
    for (Currencies::Currency& currency : currencies) {
        if (!registry->AssetManager()) throw engine::NullReferenceError("the registry has no asset manager");
        engine::Transform& parent = currencyParent.Checked();
        // Made under the parent in the canvas's own units: a display made at the root and moved in
        // with its world pose kept would keep the size of an unscaled root, too large on any screen
        // that is not the reference one.
        engine::GameObject& object =
            engine::Instantiate(registry->AssetManager()->GetTemplate("CurrencyUI"), &parent);
        CurrencyUI* display = object.GetComponent<CurrencyUI>();
        if (!display) throw engine::NullReferenceError("the \"CurrencyUI\" template has no CurrencyUI");
        // The displays stack downwards from the parent's centre, one below the other.
        if (auto* rect = object.GetComponent<engine::RectTransform>()) {
            constexpr float kGap = 16.0f;
            // The offset counts the displays made so far, before this one is appended: with a
            // height of 64 the step is 80 and the displays sit at 0, -80 and -160.
            const float step = rect->rect().height + kGap;
            rect->SetAnchoredPosition(engine::Vec2(0.0f, -step * float(currencyPanels.size())));
        }
        // Appended in currency order and without gaps; leaving one out would shift the later
        // displays off their ids.
        currencyPanels.emplace_back(display);
        display->Initialize(currency.currencyImage, currency.currencySign, currency.currencyAmount);
    }
}

CurrencyUI& GamePanel::Display(int32_t currencyId) const {
    // With two displays, ids 0 and 1 pass while -1 and 2 throw.
    if (currencyId < 0 || static_cast<size_t>(currencyId) >= currencyPanels.size()) {
        throw engine::IndexError("no currency display at index " + std::to_string(currencyId));
    }
    return currencyPanels[static_cast<size_t>(currencyId)].Checked();
}

void GamePanel::SpendMoney(Events::EventArgs* cData) {
    // The cast gives null for a null record as well as for one of another type, so both end in the
    // ArgumentError.
    auto* args = dynamic_cast<Events::CurrencyArgs*>(cData);
    if (!args) throw engine::ArgumentError("a currency change needs a CurrencyArgs");
    const int32_t balance = Currencies().At(args->currencyId).currencyAmount;
    CurrencyUI& display = Display(args->currencyId);
    // The flag picks how the display changes; either way it receives the full new balance, not the
    // difference.
    if (args->addIncrementally) {
        display.SetCurrencyIncremental(balance);
    } else {
        display.SetCurrency(balance);
    }
}

void GamePanel::OpenMapObjects() { SetAll(MapSceneObjects, true); }

void GamePanel::LevelLoaded(Events::EventArgs*) {
    const int32_t counter = SavedLevelCounter();
    if (levelText) levelText->SetText(RaceLevelLabel(counter));
    // The next level is the one a podium finish here leads to.
    if (nextLevelText) nextLevelText->SetText(RaceLevelNumber(engine::Mathf::AddSaturated(counter, 1)));
    settingsButton.Checked().SetActive(true);
    std::vector<Currencies::Currency>& currencies = Currencies().currencies;
    // Sets every display from the current amounts, which also catches balances changed without a
    // currency event. A currency added to the list after Initialize has no display and makes
    // Display throw here.
    for (size_t i = 0; i < currencies.size(); ++i) {
        Display(static_cast<int32_t>(i)).SetCurrency(currencies[i].currencyAmount);
    }
    SetButtons();
}

// Hides both groups before showing LevelObjects, so an object listed in both ends up visible in a
// level. MapSceneObjects stay hidden here for every load type; OpenMapObjects shows them.
void GamePanel::SetButtons() {
    SetAll(MapSceneObjects, false);
    SetAll(LevelObjects, false);
    if (MainManager::Instance()->loadType == LoadType::Level) SetAll(LevelObjects, true);
}

}  // namespace Vorn::Managers::Menu
