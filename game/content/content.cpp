#include "game/content/content.h"

namespace game::content {

void RegisterAll() {
    RegisterBootScenes();
    RegisterLevelScenes();
}

}  // namespace game::content
