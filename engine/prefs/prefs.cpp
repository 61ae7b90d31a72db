/*
 * Holds the one store in a function-local static that Install fills, Uninstall empties and Current
 * hands out by reference.
 */
#include "engine/prefs/prefs.h"

#include "engine/core/errors.h"

namespace engine {

namespace {
// Built on first use, so even a call during static initialisation finds a constructed, empty
// pointer.
std::unique_ptr<PreferenceStore>& Installed() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    if (!store) throw ArgumentError("Prefs::Install needs a store");
    Installed() = std::move(store);
}

void Prefs::Uninstall() { Installed().reset(); }

bool Prefs::IsInstalled() { return Installed() != nullptr; }

PreferenceStore& Prefs::Current() {
    auto& store = Installed();
    if (!store) throw InvalidOperationError("No preference store is installed (Prefs::Install)");
    return *store;
}

}  // namespace engine
