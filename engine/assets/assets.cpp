#include "engine/assets/assets.h"

#include "engine/core/errors.h"

namespace engine {

namespace {
// Never destroyed: at exit the assets would be taken apart after the engine's object table, which
// they report to. A game that wants them gone first installs nullptr before it returns.
std::unique_ptr<AssetDatabase>& Installed() {
    static auto* database = new std::unique_ptr<AssetDatabase>();
    return *database;
}
}  // namespace

void Assets::Install(std::unique_ptr<AssetDatabase> database) {
    // The old database goes first, so that its assets are gone before the new one is visible.
    Installed().reset();
    Installed() = std::move(database);
}

bool Assets::IsInstalled() { return Installed() != nullptr; }

AssetDatabase& Assets::Current() {
    if (!Installed()) throw InvalidOperationError("no asset database is installed");
    return *Installed();
}

}  // namespace engine
