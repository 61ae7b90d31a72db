#include "game/content/content.h"

namespace game::content {

void RegisterAll() {
    RegisterAudioContent();
    RegisterBootScenes();
    RegisterLevelScenes();
}

}  // namespace game::content
