#pragma once
// The game's way to its preferences: one installed store behind static calls, as game code expects.
// The app installs the store at boot (a file store, or an in-memory one when the data folder is
// unusable); every call before that, or after Uninstall, throws InvalidOperationError.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace engine {

class Prefs {
public:
    // Replaces (and closes) any store installed before. A null store is an ArgumentError.
    static void Install(std::unique_ptr<PreferenceStore> store);
    static void Uninstall();
    static bool IsInstalled();
    static PreferenceStore& Current();

    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static int32_t GetInt(std::string_view key, int32_t def = 0) { return Current().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0) { return Current().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Current().GetString(key, def);
    }
    static std::string Describe(std::string_view key) { return Current().Describe(key); }
    static void SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static void SetInts(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
        Current().SetInts(values);
    }
    static void SetInts(const std::vector<std::pair<std::string, int32_t>>& values) {
        Current().SetInts(values);
    }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
};

}  // namespace engine
