#pragma once
#include "engine/core/game_object.h"

// Calls Initialize() on every IInitializable of `root` and its descendants in hierarchy order (an object
// before its children, components in attach order). Without `includeInactive`, inactive objects and
// their subtrees are skipped. An error stops the pass at that object and reaches the caller.
void RunInitializationPass(engine::GameObject& root, bool includeInactive);
