/*
 * Turns the command line into an exit status: a bad option goes to stderr, help and version go to
 * stdout, help winning over version, and anything else runs the game.
 */
#include <cstdio>

#include "app/game_runner.h"
#include "app/options.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "vellox: %s\nTry 'vellox --help' for the options.\n", parsed.error.c_str());
        return app::kExitUsageError;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return app::kExitSuccess;
    }
    if (parsed.options.version) {
        std::printf("%s\n", app::VersionText().c_str());
        return app::kExitSuccess;
    }
    return app::RunGame(parsed);
}
