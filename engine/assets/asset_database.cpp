/*
 * Turns JSON files under a root folder into typed asset objects, one per name, and hands out the
 * same object on later requests. A load checks the name, the cache, the chain of loads in progress
 * and the file, then builds the object from the parsed JSON and caches it last. A reference inside
 * a file comes back through ResolveAssetReference, so loads nest, and loading_ holds the
 * unfinished names as a stack. The database owns the assets in owned_; byName_ only points at
 * them.
 */
#include "engine/assets/asset_database.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "engine/assets/asset_path.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr std::string_view TypeKey = "$type";
constexpr std::string_view ResourcesFolder = "resources";

// An asset of another class than the one asked for. It carries the message without the file, so
// that a reference can report it at the referring field instead.
class TypeMismatch : public ArgumentError {
public:
    TypeMismatch(const std::string& message, std::string bare)
        : ArgumentError(message), bare(std::move(bare)) {}
    std::string bare;
};

// The file's "$type"; an error for content that is not an object or carries no type.
const std::string& FileType(const nlohmann::json& json, AssetReadContext& context) {
    // Both failure calls here must not return, since the code below them uses the iterator as
    // found.
    if (!json.is_object()) context.FailExpected("an object", json);
    auto type = json.find(TypeKey);
    if (type == json.end()) context.Fail(fmt::format("missing required field '{}'", TypeKey));
    if (!type->is_string()) {
        auto scope = context.Key(TypeKey);
        context.FailExpected("a string", *type);
    }
    // The reference points into json, so the caller has to keep json alive while using it.
    return type->get_ref<const std::string&>();
}

// Picks a short folder name for messages. "data/assets/" normalizes with an empty filename, so its
// parent path is taken and gives "assets"; "." names nothing useful, so the canonical path's last
// part is used.
std::string DisplayRoot(const std::filesystem::path& root, const std::filesystem::path& canonicalRoot) {
    std::filesystem::path normal = root.lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();
    std::string name = normal.filename().string();
    if (name.empty() || name == "." || name == "..") name = canonicalRoot.filename().string();
    return name;
}
}  // namespace

// Keeps a name on loading_ for the length of one Read. The destructor pops it during an exception
// too, so a failed load is not mistaken for a cycle later.
class AssetDatabase::LoadingScope {
public:
    LoadingScope(AssetDatabase& database, const std::string& name) : database_(database) {
        database_.loading_.push_back(name);
    }
    ~LoadingScope() { database_.loading_.pop_back(); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    AssetDatabase& database_;
};

AssetDatabase::AssetDatabase(const std::filesystem::path& root) : root_(root) {
    std::error_code error;
    canonicalRoot_ = std::filesystem::canonical(root, error);
    // The error_code overloads report a missing root as ArgumentError instead of a filesystem
    // exception.
    if (error || !std::filesystem::is_directory(canonicalRoot_, error)) {
        throw ArgumentError(fmt::format("assets folder '{}' is not a folder", root.string()));
    }
    displayRoot_ = DisplayRoot(root, canonicalRoot_);
}

AssetDatabase::~AssetDatabase() {
    // An asset enters owned_ when its load completes, so those it referenced while loading sit
    // before it. Popping from the back destroys the referrer first.
    byName_.clear();
    while (!owned_.empty()) owned_.pop_back();
}

bool AssetDatabase::Exists(std::string_view name) const {
    std::error_code error;
    return std::filesystem::is_regular_file(FileOf(name), error);
}

DataAsset& AssetDatabase::LoadKind(std::string_view name, const AssetKind& kind) {
    CheckAssetName(name);
    if (DataAsset* asset = Cached(name, kind)) return *asset;
    // An unfinished asset is not in the cache yet, so a reference back to it gets this far;
    // without this check the loads would recurse without end.
    if (std::string cycle = CycleThrough(name); !cycle.empty()) {
        throw ArgumentError(fmt::format("{}: {}", DisplayPath(name), cycle));
    }
    std::filesystem::path file = FileOf(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw KeyError(fmt::format("no asset '{}' ({})", name, DisplayPath(name)));
    }
    return Read(std::string(name), ReadJsonFile(file, DisplayPath(name)), kind);
}

std::vector<DataAsset*> AssetDatabase::LoadAllKind(std::string_view folder, const AssetKind& kind) {
    CheckAssetName(folder, true);
    std::string prefix(ResourcesFolder);
    if (!folder.empty()) prefix += fmt::format("/{}", folder);
    std::filesystem::path directory = ResolveInsideRoot(canonicalRoot_, prefix, folder);
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) return {};

    std::vector<std::string> names;
    try {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string relative = entry.path().lexically_relative(directory).generic_string();
            // With folder "items", the file "weapons/sword.json" below it becomes
            // "resources/items/weapons/sword", the same form LoadKind takes, so both share cache
            // entries.
            relative.resize(relative.size() - std::string_view(".json").size());
            names.push_back(fmt::format("{}/{}", prefix, relative));
        }
    } catch (const std::filesystem::filesystem_error& e) {
        throw ArgumentError(
            fmt::format("{}/{}: cannot be listed: {}", displayRoot_, prefix, e.code().message()));
    }
    // Directory iteration order is unspecified; sorting makes load and result order repeatable.
    std::sort(names.begin(), names.end());

    std::vector<DataAsset*> assets;
    for (const std::string& name : names) {
        // Looked up inside the loop because reading an earlier name can load a later one through a
        // reference. Another type is skipped here, not an error as in Cached.
        if (auto cached = byName_.find(name); cached != byName_.end()) {
            if (typeid(*cached->second) == *kind.type) assets.push_back(cached->second);
            continue;
        }
        const std::string source = DisplayPath(name);
        nlohmann::json json = ReadJsonFile(FileOf(name), source);
        AssetReadContext context(source, this);
        // Other types are passed over, but a file without a valid type still fails the whole call.
        if (FileType(json, context) != kind.typeName) continue;
        assets.push_back(&Read(name, json, kind));
    }
    return assets;
}

DataAsset& AssetDatabase::Read(const std::string& name, const nlohmann::json& json, const AssetKind& kind) {
    const std::string source = DisplayPath(name);
    AssetReadContext context(source, this);
    const std::string& type = FileType(json, context);
    if (type != kind.typeName) {
        throw TypeMismatch(fmt::format("{}: $.{}: the file holds a '{}', not the requested '{}'", source,
                                       TypeKey, type, kind.typeName),
                           fmt::format("'{}' is a '{}', not a '{}'", name, type, kind.typeName));
    }

    LoadingScope loading(*this, name);
    std::unique_ptr<DataAsset> asset = kind.create();
    asset->name_ = name;
    AssetFields fields(json, context);
    asset->Describe(fields);
    // FileType has consumed the type key, not Describe, so it is exempted here.
    fields.CheckUnknownKeys({TypeKey});
    try {
        asset->OnLoaded();
    } catch (const ArgumentError& e) {
        throw ArgumentError(fmt::format("{}: {}", source, e.what()));
    }

    // Taken before the move; the object stays at its heap address even when owned_ reallocates.
    DataAsset& loaded = *asset;
    // Registered only after OnLoaded succeeds, so a failed load leaves no entry and a later
    // request reads the file again.
    owned_.push_back(std::move(asset));
    byName_.emplace(name, &loaded);
    Log::Debug("loaded {} '{}'", type, name);
    return loaded;
}

DataAsset* AssetDatabase::Cached(std::string_view name, const AssetKind& kind) const {
    auto found = byName_.find(name);
    if (found == byName_.end()) return nullptr;
    DataAsset* asset = found->second;
    // Compares the exact dynamic type, so an asset of a derived class does not satisfy a request
    // for its base.
    if (typeid(*asset) != *kind.type) {
        throw TypeMismatch(
            fmt::format("{}: $.{}: the file holds a '{}', not the requested '{}'", DisplayPath(name), TypeKey,
                        asset->AssetType(), kind.typeName),
            fmt::format("'{}' is a '{}', not a '{}'", name, asset->AssetType(), kind.typeName));
    }
    return asset;
}

std::filesystem::path AssetDatabase::FileOf(std::string_view name) const {
    CheckAssetName(name);
    return ResolveInsideRoot(canonicalRoot_, fmt::format("{}.json", name), name);
}

std::string AssetDatabase::DisplayPath(std::string_view name) const {
    return fmt::format("{}/{}.json", displayRoot_, name);
}

std::string AssetDatabase::CycleThrough(std::string_view name) const {
    auto first = std::find(loading_.begin(), loading_.end(), name);
    if (first == loading_.end()) return {};
    // With x, a and b loading and a requested again, the text is "reference cycle: a -> b -> a"; x
    // only led there and is left out.
    std::string cycle = "reference cycle: ";
    for (auto it = first; it != loading_.end(); ++it) cycle += fmt::format("{} -> ", *it);
    cycle += name;
    return cycle;
}

namespace detail {
DataAsset* ResolveAssetReference(const nlohmann::json& json, const AssetKind& kind,
                                 AssetReadContext& context) {
    if (json.is_null()) return nullptr;
    if (!json.is_string()) context.FailExpected("an asset name or null", json);
    AssetDatabase* database = context.Database();
    if (!database) context.Fail("references to assets cannot be read here");
    const std::string& name = json.get_ref<const std::string&>();

    // Problems with the reference itself are gathered before loading, so they are reported at the
    // referring field. Errors inside the referenced file come from LoadKind and keep that file's
    // own location.
    std::string problem;
    try {
        if (DataAsset* cached = database->Cached(name, kind)) return cached;
        problem = database->CycleThrough(name);
        if (problem.empty() && !database->Exists(name)) {
            problem = fmt::format("no asset '{}' ({})", name, database->DisplayPath(name));
        }
    } catch (const TypeMismatch& e) {
        problem = e.bare;
    } catch (const ArgumentError& e) {
        problem = e.what();
    }
    if (!problem.empty()) context.Fail(problem);

    try {
        return &database->LoadKind(name, kind);
    } catch (const TypeMismatch& e) {
        context.Fail(e.bare);
    }
}
}  // namespace detail

}  // namespace engine
