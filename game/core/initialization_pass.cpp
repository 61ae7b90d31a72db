#include "game/core/initialization_pass.h"

#include <vector>

#include "engine/core/ref.h"
#include "game/core/initializable.h"

void RunInitializationPass(engine::GameObject& root, bool includeInactive) {
    std::vector<IInitializable*> found = root.GetComponentsInChildren<IInitializable>(includeInactive);
    // Held as handles: an Initialize() may destroy objects that come later in the list.
    std::vector<engine::Ref<IInitializable>> targets(found.begin(), found.end());
    for (auto& target : targets) target.Checked().Initialize();
}
