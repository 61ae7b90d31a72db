#pragma once
// MainMenuController: where the map's parts find each other.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/core/initializable.h"

namespace Kavrel::Menu {
class MainMenu;
}
namespace Vellox::Menu {
class MenuCamera;
}
namespace Vorn::LevelSystem {
class ChaptersController;
}

namespace Vorn::Managers {

class MainMenuController : public engine::Behaviour, public IInitializable {
public:
    engine::Ref<Kavrel::Menu::MainMenu> mainMenu;
    engine::Ref<Vorn::LevelSystem::ChaptersController> chaptersController;
    engine::Ref<Vellox::Menu::MenuCamera> menuCamera;

    Kavrel::Menu::MainMenu* MainMenu() const;
    Vorn::LevelSystem::ChaptersController& ChaptersController() const;
    Vellox::Menu::MenuCamera* MenuCamera() const;

    void Initialize() override {}

    // The first active controller among the loaded scenes; NullReferenceError when there is none.
    static MainMenuController& Current();
};

}  // namespace Vorn::Managers
