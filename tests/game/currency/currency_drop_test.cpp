/*
 * Follows a currency drop from the world to the balance: it jumps, lands, waits, and then turns
 * into either an icon flying to its display or a text popping up there. The fixture wires a
 * currency manager, a game panel with two displays, an object pool and a drop manager to one
 * registry, and the payment travels over that registry's event bus. Tests advance the application
 * by frames and look at the state between two stages. Balances are read from the currency manager
 * and shown numbers from the panel, so both ends of the path are checked.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"

#include <cmath>
#include <memory>
#include <string>

#include "currency_test_support.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "game/content/content.h"
#include "game/currency/currency_drop_element_controller.h"
#include "game/currency/currency_drop_manager.h"
#include "game/currency/currency_drop_text.h"
#include "game/currency/currency_ui.h"
#include "game/pooling/pool_element.h"
#include "game/pooling/pooling_manager.h"
#include "game/pooling/scriptable_pooling.h"
#include "game/ui/game_panel.h"
#include "game/ui/menu_manager.h"

namespace currency_test {
namespace {

using Vorn::Managers::CurrencyDropElementController;
using Vorn::Managers::CurrencyDropManager;
using Vorn::Managers::CurrencyDropText;
using Vorn::Managers::PoolingManager;
using Vorn::Managers::Menu::CurrencyUI;

constexpr float kJump = 0.5f;
constexpr float kDelay = 0.3f;

// The game's pool kinds and displays around a drop manager: coins (0) and diamonds (1) shown on a game
// panel, and a camera that maps world x and z to screen pixels.
class CurrencyDropTest : public ::testing::Test {
protected:
    CurrencyDropTest() {
        // A fixed seed keeps the random landing spot the same on every run.
        engine::Random::InitState(11);
        // Both registrations must come before the Templates::Get calls below, which look the
        // templates up by name.
        game::content::RegisterCurrencyTemplates();
        game::content::RegisterPoolTemplates();
        // Both currencies start at 0, so any balance seen in a test comes from drops.
        currencies.currencies = {MakeCurrency(0, true), MakeCurrency(0, true)};
        world.registry->currencyManager = &currencies;
        currencies.Initialize();

        engine::GameObject& canvasObject = engine::CreateUIObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        engine::GameObject& menuObject = engine::CreateUIChild(canvasObject, "Menu");
        auto& menu = menuObject.AddComponent<Vorn::Managers::MenuManager>();
        game =
            &engine::CreateUIChild(menuObject, "GamePanel").AddComponent<Vorn::Managers::Menu::GamePanel>();
        menu.gamePanel = game;
        world.registry->SetMenuManager(&menu);
        // The order matters: the first display belongs to currency 0 and the second to currency 1,
        // as Display(id) picks them by that number.
        for (const char* icon : {"coin", "diamond"}) {
            auto& display =
                engine::Instantiate<CurrencyUI>(engine::Templates::Get("CurrencyUI"), engine::Vec3(0.0f),
                                                engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), &game->transform());
            display.Initialize(engine::BuiltinSprites::Get(icon), "", 0);
            game->currencyPanels.emplace_back(&display);
        }
        // As the panel's own start registers it, after the currencies.
        world.Bus().Register(EventTypes::CurrencyEarned,
                             EventManager::SimpleCallback(game, &Vorn::Managers::Menu::GamePanel::SpendMoney),
                             false);

        // Adds one pool entry per PoolID, using the kind's name as its template name too. With two
        // copies of each, a kind whose copies have all returned shows a queue count of 2.
        for (int32_t i = 0; i < kPoolIdCount; ++i) {
            Vorn::Managers::Pool::PoolObject kind;
            kind.poolName = std::string(PoolIdName(static_cast<PoolID>(i)));
            kind.objectTemplate = engine::Templates::Get(kind.poolName);
            kind.objectCount = 2;
            kind.goBackOnDisable = true;
            table.poolObjects.push_back(kind);
        }
        engine::GameObject& poolObject = engine::GameObject::Create("PoolingManager");
        pool = &poolObject.AddComponent<PoolingManager>();
        // The table and the parent are set before Initialize, which fills the pool from them.
        pool->poolingData = &table;
        pool->poolParent = &poolObject.CreateChild("PoolParent");
        world.registry->poolingManager = pool;
        pool->Initialize();

        drops = &engine::GameObject::Create("CurrencyDropManager").AddComponent<CurrencyDropManager>();
        // Replaces the real camera with a fixed rule: the default start (2, 3, -1) lands on pixel
        // (520, 790). Height plays no part, and the point always counts as visible.
        drops->worldToScreen = [](const engine::Vec3& w, engine::Vec2& screen) {
            screen = engine::Vec2(500.0f + 10.0f * w.x, 800.0f + 10.0f * w.z);
            return true;
        };
        world.registry->currencyDropManager = drops;
    }

    void Drop(int32_t currency, int32_t amount, bool fly, engine::Vec3 at = engine::Vec3(2.0f, 3.0f, -1.0f)) {
        drops->CurrencyDropElement(CurrencyDropElement::Coin, at, 1.0f, amount, currency, fly, kDelay, 2.0f,
                                   kJump);
    }
    // Converts at 60 frames per second. Adding a half rounds to the nearest frame, so a product
    // that falls just short of a whole number does not lose one.
    void RunSeconds(float seconds) { world.app.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    int32_t Balance(int32_t id) const {
        return currencies.currencies[static_cast<size_t>(id)].currencyAmount;
    }
    std::string Shown(int32_t id) const { return game->Display(id).currencyAmountText->text(); }
    // The one handed-out copy of a kind (none when all rest).
    engine::GameObject* Active(PoolID id) {
        for (auto* element :
             pool->poolParent->GetComponentsInChildren<Vorn::Managers::Pool::PoolElement>(true)) {
            if (element->PoolId() == id && element->gameObject().activeSelf()) return &element->gameObject();
        }
        for (auto* element : game->GetComponentsInChildren<Vorn::Managers::Pool::PoolElement>(true)) {
            if (element->PoolId() == id && element->gameObject().activeSelf()) return &element->gameObject();
        }
        return nullptr;
    }

    // Declared first so that the preferences, the assets and the registry exist before the
    // constructor body starts using them.
    RegistryWorld world;
    CurrencyManager currencies;
    Vorn::Managers::Pool::ScriptablePooling table;
    Vorn::Managers::Menu::GamePanel* game = nullptr;
    PoolingManager* pool = nullptr;
    CurrencyDropManager* drops = nullptr;
};

TEST_F(CurrencyDropTest, TheDropLandsNearItsStartAtGroundHeightShowingTheAskedLook) {
    const engine::Vec3 start(2.0f, 3.0f, -1.0f);
    Drop(0, 10, true, start);
    engine::GameObject* drop = Active(PoolID::CurrencyDropElement);
    ASSERT_NE(drop, nullptr);
    const auto& looks = drop->GetComponent<CurrencyDropElementController>()->dropElements;
    ASSERT_EQ(looks.size(), 3u);
    for (size_t i = 0; i < looks.size(); ++i) {
        // The enum value serves as the index of the look, so exactly one of the three may be
        // active.
        EXPECT_EQ(looks[i]->activeSelf(), i == size_t(CurrencyDropElement::Coin));
        // Every look is something to see, made of meshes of its own.
        const auto parts = looks[i]->GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_FALSE(parts.empty()) << looks[i]->name();
        for (const engine::MeshRenderer* part : parts) EXPECT_TRUE(part->mesh) << looks[i]->name();
    }

    // At 0.55 s the jump is over but the wait is not, so the drop is still lying there to be
    // measured.
    RunSeconds(kJump + 0.05f);
    const engine::Vec3 landed = drop->transform().position();
    EXPECT_NEAR(landed.y, 0.0f, 1e-4f);
    // The landing spot is random, so the test allows up to 1.5 units either way on x and z, while
    // the height must go from 3 to 0.
    EXPECT_LE(std::abs(landed.x - start.x), 1.5f);
    EXPECT_LE(std::abs(landed.z - start.z), 1.5f);
    EXPECT_FLOAT_EQ(drop->transform().localScale().x, 1.0f);
    EXPECT_TRUE(drop->activeSelf());
}

TEST_F(CurrencyDropTest, AFlyingDropEarnsWhenTheIconArrivesNotWhenItLands) {
    Drop(0, 10, true);
    // At about 0.9 s the wait is over and the icon has just set off. The drop itself is gone, but
    // nothing may be paid yet.
    RunSeconds(kJump + kDelay + 0.1f);
    EXPECT_EQ(Active(PoolID::CurrencyDropElement), nullptr);
    engine::GameObject* icon = Active(PoolID::Currency);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->transform().parent(), &game->Display(0).transform());
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite(), game->Display(0).currencyImage->sprite());
    EXPECT_EQ(Balance(0), 0);

    RunSeconds(1.0f);
    EXPECT_EQ(Balance(0), 10);
    EXPECT_EQ(Active(PoolID::Currency), nullptr);
    // Both copies of each kind are back in the queue, so neither the icon nor the drop was lost or
    // left parented to the display.
    EXPECT_EQ(pool->QueuedCount(PoolID::Currency), 2u);
    EXPECT_EQ(pool->QueuedCount(PoolID::CurrencyDropElement), 2u);
}

TEST_F(CurrencyDropTest, ATextDropPopsUpEarnsOnceGrownAndShrinksAway) {
    Drop(1, 25, false);
    // At about 0.9 s the text is out but still growing, so it already reads "+25" while the
    // balance is 0.
    RunSeconds(kJump + kDelay + 0.1f);
    engine::GameObject* text = Active(PoolID::CurrencyText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<CurrencyDropText>()->TargetText->text(), "+25");
    EXPECT_EQ(text->transform().parent(), &game->Display(1).transform());
    EXPECT_EQ(Balance(1), 0);

    RunSeconds(0.5f);
    EXPECT_EQ(Balance(1), 25);
    // Half a second later the amount is paid and the text is near its full size of 0.75; the
    // tolerance leaves room for the exact frame.
    EXPECT_NEAR(text->transform().localScale().x, 0.75f, 0.05f);
    RunSeconds(0.5f);
    EXPECT_FALSE(text->activeSelf());
    // Read again after the shrinking to show that the amount is paid once, not once per stage.
    EXPECT_EQ(Balance(1), 25);
}

TEST_F(CurrencyDropTest, TwoDropsInFlightEachEarnTheirOwnAmount) {
    // The two drops overlap in time with different amounts. If they shared one stored amount, the
    // total would be 20 or 30 instead of 25.
    Drop(0, 10, true);
    Drop(0, 15, true);
    RunSeconds(kJump + kDelay + 1.2f);
    EXPECT_EQ(Balance(0), 25);
    EXPECT_EQ(Shown(0), "25");
}

TEST_F(CurrencyDropTest, ADropSwitchedOffBeforeItsWaitEndsPaysNothing) {
    Drop(0, 10, false);
    engine::GameObject* drop = Active(PoolID::CurrencyDropElement);
    // Stops at about 0.55 s, after the landing and before the wait ends at 0.8 s, so the drop is
    // switched off with its payment still pending.
    RunSeconds(kJump + 0.05f);
    drop->SetActive(false);
    // Runs well past the time at which the text would have appeared and paid.
    RunSeconds(kDelay + 1.5f);
    EXPECT_EQ(Balance(0), 0);
    EXPECT_EQ(Active(PoolID::CurrencyText), nullptr);
}

}  // namespace
}  // namespace currency_test
