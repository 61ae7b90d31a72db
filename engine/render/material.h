#pragma once
// A material: a name and named colour properties that shaders read ("_Color", "_TopColor", ...).
// Renderers share materials; changing one changes every renderer that holds it, so a per-object change
// goes to a Clone.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math/color.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view kMainColor = "_Color";

    explicit Material(std::string name, Color color = Color(1, 1, 1, 1));

    const std::string& name() const { return name_; }

    bool HasProperty(std::string_view property) const;
    // Adds the property when it is missing; overwriting an existing one does not allocate.
    void SetColor(std::string_view property, Color value);
    // KeyError naming the property and the material when it is missing.
    Color GetColor(std::string_view property) const;

    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color value) { SetColor(kMainColor, value); }

    // A copy with its own properties: later changes to either do not reach the other.
    std::shared_ptr<Material> Clone(std::string name) const;

    const std::vector<std::pair<std::string, Color>>& colorProperties() const { return colors_; }

private:
    const Color* Find(std::string_view property) const;
    Color* Find(std::string_view property);

    std::string name_;
    // Few properties per material: a flat list beats a map and keeps lookups allocation-free.
    std::vector<std::pair<std::string, Color>> colors_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
