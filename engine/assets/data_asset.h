#pragma once
// A data asset: a typed class whose values designers set in a JSON file under the assets folder. The
// class holds the construction defaults (member initialisers) and lists its fields in Describe; the
// file holds the designers' values and names its class under "$type". The AssetDatabase owns every
// asset for the whole run, so one name always gives the same instance.
//
//     class EditorGameSettings : public engine::DataAsset {
//         VELLOX_DATA_ASSET(EditorGameSettings)
//     public:
//         int32_t startLevel = 0;
//         void Describe(engine::AssetFields& f) override { f.Field("startLevel", startLevel); }
//     };
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

class AssetFields;

class DataAsset : public Object {
public:
    // The name it was loaded by ("resources/Managers/GameSettings").
    const std::string& name() const { return name_; }
    std::string DisplayName() const override { return name_; }

    // The JSON type name; VELLOX_DATA_ASSET provides it.
    virtual std::string_view AssetType() const = 0;
    virtual void Describe(AssetFields& fields) = 0;
    // Runs once after every field was read; may derive values or check them together, throwing
    // ArgumentError for values that do not fit (reported with the file name).
    virtual void OnLoaded() {}

protected:
    DataAsset() = default;

private:
    friend class AssetDatabase;
    std::string name_;
};

// Put first in the body of every data asset class; it leaves the access at private. The JSON type
// name is the class name without namespaces.
#define VELLOX_DATA_ASSET(Name)                                           \
public:                                                                   \
    static constexpr std::string_view AssetTypeName = #Name;              \
    std::string_view AssetType() const override { return AssetTypeName; } \
                                                                          \
private:

// What the database needs to know of an asset class without being a template itself.
struct AssetKind {
    std::string_view typeName;
    const std::type_info* type;
    std::unique_ptr<DataAsset> (*create)();

    template <class T>
    static const AssetKind& Of() {
        static_assert(std::is_base_of_v<DataAsset, T>, "not a data asset class");
        static_assert(std::is_same_v<decltype(&T::AssetType), std::string_view (T::*)() const>,
                      "a data asset class needs its own VELLOX_DATA_ASSET(ClassName)");
        static const AssetKind kind{T::AssetTypeName, &typeid(T),
                                    []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); }};
        return kind;
    }
};

}  // namespace engine
