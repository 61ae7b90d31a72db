/*
 * Hooks an initialisation pass into the priority pass; with runInitializer off it does nothing.
 */
#include "game/core/initializer.h"

#include "game/core/initializable.h"
#include "game/core/initialization_pass.h"

namespace Vellox {

void Initializer::OnSceneLoadComplete() {
    if (!runInitializer) return;
    RunInitializationPass(gameObject(), true);
}

}  // namespace Vellox
