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
#include "engine/core/math/types.h"
#include "engine/render/texture.h"

namespace engine {

// How a material's surface meets the light.
enum class ShadingModel {
    Lit,       // the sun, the sky's hemisphere ambient, fog and the shadows
    Unlit,     // its colour as it is (still fogged): labels, markings that must read in any light
    Sky,       // the gradient from "_BottomColor" at the horizon to "_TopColor" overhead
    Particle,  // camera-facing particle quads
};

// How a drawn pixel meets the picture behind it.
enum class BlendMode {
    Opaque,    // writes depth; drawn front to back
    Alpha,     // see-through by its alpha; drawn back to front after the opaque ones
    Additive,  // adds light (flames, glows); drawn back to front after the opaque ones
};

class Material {
public:
    static constexpr std::string_view kMainColor = "_Color";
    // Light the surface gives off by itself, added after lighting (a glow that fog still fades).
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    ShadingModel shading = ShadingModel::Lit;
    BlendMode blend = BlendMode::Opaque;
    // Multiplies the colour; none draws the colour alone. Its coordinates are the mesh's times
    // textureScale.
    TextureRef mainTexture;
    Vec2 textureScale{1.0f, 1.0f};
    // Draws both faces (a leaf card, a flag); by default the back faces are culled.
    bool doubleSided = false;
    // Items of a lower order are drawn first within their pass (opaque, then transparent); ties are
    // sorted by depth. A decal on the road draws after the road with a higher order.
    int renderOrder = 0;
    // Mesh vertex colours multiply the colour (a path's colour keys, the ground's patches).
    bool vertexColors = true;

    explicit Material(std::string name, Color color = Color(1, 1, 1, 1));

    const std::string& name() const { return name_; }

    bool HasProperty(std::string_view property) const;
    // Adds the property when it is missing; overwriting an existing one does not allocate.
    void SetColor(std::string_view property, Color value);
    // KeyError naming the property and the material when it is missing.
    Color GetColor(std::string_view property) const;

    Color color() const { return GetColor(kMainColor); }
    // "_EmissionColor" when set, else black.
    Color emission() const;
    bool isTransparent() const { return blend != BlendMode::Opaque; }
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
