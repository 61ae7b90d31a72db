#include "game/content/content.h"

#include "game/content/race_templates.h"

namespace game::content {

void RegisterAll() {
    RegisterAudioContent();
    RegisterCurrencyTemplates();
    RegisterPoolTemplates();
    RegisterRaceTemplates();
    RegisterBootScenes();
    RegisterLevelScenes();
}

}  // namespace game::content
