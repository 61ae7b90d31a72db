/*
 * Keeps a material's colours in one flat list that every lookup walks through Find. SetColor
 * appends only after Find misses, so each name occurs once, and since the constructor adds
 * kMainColor and no method removes an entry, color() finds it.
 */
#include "engine/render/material.h"

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace engine {

Material::Material(std::string name, Color color) : name_(std::move(name)) {
    colors_.emplace_back(std::string(kMainColor), color);
}

const Color* Material::Find(std::string_view property) const {
    for (const auto& [key, value] : colors_) {
        if (key == property) return &value;
    }
    return nullptr;
}

Color* Material::Find(std::string_view property) {
    // The as_const picks the const overload; without it this call would recurse into itself.
    return const_cast<Color*>(std::as_const(*this).Find(property));
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

void Material::SetColor(std::string_view property, Color value) {
    if (Color* existing = Find(property)) {
        *existing = value;
        return;
    }
    colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (const Color* existing = Find(property)) return *existing;
    throw KeyError(fmt::format("material '{}' has no property '{}'", name_, property));
}

Color Material::emission() const {
    const Color* value = Find(kEmissionColor);
    return value ? *value : Color(0, 0, 0, 1);
}

std::shared_ptr<Material> Material::Clone(std::string name) const {
    // Copies the public settings along with the colour list; only the name is then replaced.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = std::move(name);
    return copy;
}

}  // namespace engine
