/*
 * Starts the pass at its own object, leaving out inactive ones.
 */
#include "game/core/level_initializable_check.h"

#include "game/core/initialization_pass.h"

void LevelInitializableCheck::LevelInitialized() { RunInitializationPass(gameObject(), false); }
