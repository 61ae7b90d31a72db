#include "game/core/vorn_behaviour.h"

#include <algorithm>

#include "engine/core/find_objects.h"
#include "engine/core/log.h"

namespace Vorn::Managers::Game {

void VornBehaviour::Initialize() {
    std::vector<VornBehaviour*> found = engine::FindObjectsOfType<VornBehaviour>(true);
    SceneMonos.assign(found.begin(), found.end());
    VornBehaviourComparer comparer;
    // Equal priorities have no defined order; a stable sort keeps runs repeatable all the same.
    std::stable_sort(SceneMonos.begin(), SceneMonos.end(), [&](const auto& a, const auto& b) {
        return comparer.Compare(*a, *b) < 0;
    });
    // The shared list is read again at every step, as a pass may start another one.
    for (size_t i = 0; i < SceneMonos.size(); ++i) {
        VornBehaviour& mono = SceneMonos[i].Checked();
        if (LoggingOn) {
            engine::Log::Info("Initializing :... {} ({})-Priority:{}", mono.gameObject().name(), mono.FullTypeName(),
                              mono.priorityLevel);
        }
        mono.OnSceneLoadComplete();
    }
}

}  // namespace Vorn::Managers::Game
