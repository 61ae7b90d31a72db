#pragma once
// The game's way to its data: the installed asset database and the resource folders below its
// "resources/" folder. Including this header gives the whole asset API.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_database.h"

namespace engine {

class Assets {
public:
    // Replaces the database (destroying every asset the previous one held); nullptr removes it.
    static void Install(std::unique_ptr<AssetDatabase> database);
    static bool IsInstalled();
    // Throws InvalidOperationError when none is installed.
    static AssetDatabase& Current();

    template <class T>
    static T& Load(std::string_view name) {
        return Current().Load<T>(name);
    }
};

class Resources {
public:
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        return Assets::Current().LoadAll<T>(folder);
    }
    // `path` is below resources/ ("Managers/GameSettings").
    template <class T>
    static T& Load(std::string_view path) {
        return Assets::Current().Load<T>(std::string("resources/").append(path));
    }
};

}  // namespace engine
