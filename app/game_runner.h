#pragma once
#include "app/options.h"

namespace app {

// Boots the game as the command line asks and runs it to its end. Returns the exit status.
int RunGame(const ParseResult& parsed);

}  // namespace app
