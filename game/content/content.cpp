#include "game/content/content.h"

namespace game::content {

void RegisterAll() {
    RegisterAudioContent();
    RegisterCurrencyTemplates();
    RegisterPoolTemplates();
    RegisterBootScenes();
    RegisterLevelScenes();
}

}  // namespace game::content
