#pragma once
// The asset database: reads data assets from JSON files below its root folder and owns them for the
// whole run. Names are paths below the root without ".json", with '/' ("levels/tutorial_1"); loading a
// name twice gives the same instance, so designers' values and runtime changes carry over from one
// level to the next. A load that fails caches nothing, so a later load reads the file again.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_fields.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/json_text.h"

namespace engine {

class AssetDatabase {
public:
    // Throws ArgumentError when `root` is not a folder.
    explicit AssetDatabase(const std::filesystem::path& root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The root as given.
    const std::filesystem::path& root() const { return root_; }

    // Throws KeyError "no asset 'x' (assets/x.json)" when there is no such file, ArgumentError for a
    // name that leaves the root and for any fault in the file's content.
    template <class T>
    T& Load(std::string_view name) {
        return static_cast<T&>(LoadKind(name, AssetKind::Of<T>()));
    }

    // Every asset of type T below resources/<folder>/ (all of resources/ for ""), searched
    // recursively and sorted by name; files of other types are skipped, files that are not valid JSON
    // or carry no "$type" are errors. A folder that does not exist gives none.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> assets;
        for (DataAsset* asset : LoadAllKind(folder, AssetKind::Of<T>()))
            assets.push_back(static_cast<T*>(asset));
        return assets;
    }

    // True when the name has a file; throws ArgumentError for a name that leaves the root.
    bool Exists(std::string_view name) const;

    // Reads a plain record (a struct with Describe) or any other field type from JSON with the same
    // checks as an asset; `sourceName` stands for the file in errors. References to assets in it
    // load through this database.
    template <class T>
    std::unique_ptr<T> ReadRecord(const nlohmann::json& json, std::string_view sourceName) {
        auto record = std::make_unique<T>();
        AssetReadContext context{std::string(sourceName), this};
        ReadAssetValue(json, *record, context);
        return record;
    }
    template <class T>
    std::unique_ptr<T> ReadRecordText(std::string_view text, std::string_view sourceName) {
        return ReadRecord<T>(ParseJsonText(text, sourceName), sourceName);
    }

private:
    friend DataAsset* detail::ResolveAssetReference(const nlohmann::json&, const AssetKind&,
                                                    AssetReadContext&);
    class LoadingScope;

    DataAsset& LoadKind(std::string_view name, const AssetKind& kind);
    std::vector<DataAsset*> LoadAllKind(std::string_view folder, const AssetKind& kind);
    // Reads, checks and caches an asset whose file is known to exist; `json` is its parsed content.
    DataAsset& Read(const std::string& name, const nlohmann::json& json, const AssetKind& kind);
    DataAsset* Cached(std::string_view name, const AssetKind& kind) const;
    // Checks the name and returns its file; throws for a name that leaves the root.
    std::filesystem::path FileOf(std::string_view name) const;
    // "assets/levels/tutorial_1.json", the file as errors show it.
    std::string DisplayPath(std::string_view name) const;
    // "reference cycle: a -> b -> a" when the name is being read already, else empty.
    std::string CycleThrough(std::string_view name) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::string displayRoot_;
    std::map<std::string, DataAsset*, std::less<>> byName_;
    // In load order, so that the database takes them apart in reverse.
    std::vector<std::unique_ptr<DataAsset>> owned_;
    std::vector<std::string> loading_;
};

}  // namespace engine
