#include "game/content/content.h"

namespace game::content {

void RegisterAll() {
    RegisterAudioContent();
    RegisterCurrencyTemplates();
    RegisterBootScenes();
    RegisterLevelScenes();
}

}  // namespace game::content
