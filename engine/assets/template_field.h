#pragma once
// Template references in data assets: the JSON holds the template's registered name (or null for none).
#include "engine/assets/asset_field_type.h"
#include "engine/assets/asset_read_context.h"
#include "engine/core/templates.h"

namespace engine {

template <>
struct AssetFieldType<Template> {
    static void Read(const nlohmann::json& json, Template& value, AssetReadContext& context) {
        if (json.is_null()) {
            value = Template{};
            return;
        }
        if (!json.is_string()) context.FailExpected("a template name", json);
        const std::string& name = json.get_ref<const std::string&>();
        if (!Templates::Has(name)) context.Fail("no template named '" + name + "'");
        value = Templates::Get(name);
    }
};

}  // namespace engine
