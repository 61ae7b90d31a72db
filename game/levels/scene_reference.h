#pragma once
// SceneReference: a designer-set scene, held as its path; the engine loads a scene by path or by name.
#include <string>

#include "engine/assets/asset_field_type.h"
#include "engine/assets/asset_read_context.h"

namespace Vorn::Utility {

class SceneReference {
public:
    SceneReference() = default;
    explicit SceneReference(std::string path) : scenePath(std::move(path)) {}

    std::string scenePath;

    const std::string& ScenePath() const { return scenePath; }
    void SetScenePath(std::string path) { scenePath = std::move(path); }
    operator const std::string&() const { return scenePath; }
};

}  // namespace Vorn::Utility

// In data assets a scene reference is its path text.
template <>
struct engine::AssetFieldType<Vorn::Utility::SceneReference> {
    static void Read(const nlohmann::json& json, Vorn::Utility::SceneReference& value, AssetReadContext& context) {
        if (!json.is_string()) context.FailExpected("a scene path", json);
        value.scenePath = json.get<std::string>();
    }
};
