#pragma once
// The designers' palette for the background colour cycling: an ordered list of entries, each a block
// colour and the top and bottom colours of a vertical-gradient background. Read from JSON as
//     { "$type": "ColorPalette", "colors": [ { "blockColor": …, "TopColor": …, "BottomColor": … }, … ] }
// with colours in any form the asset reader takes ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1).
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/math/color.h"

struct ColorBP {
    engine::Color blockColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color TopColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color BottomColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Describe(engine::AssetFields& f);
    friend bool operator==(const ColorBP&, const ColorBP&) = default;
};

class ColorPalette : public engine::DataAsset {
    VELLOX_DATA_ASSET(ColorPalette)
public:
    std::vector<ColorBP> colors;

    void Describe(engine::AssetFields& f) override;

    // A designer tool: sets every alpha of every entry to 255. Colours here run 0..1, so this is far
    // beyond opaque; the tool is kept as designers know it, and nothing in the game calls it.
    void FixColorAlpha();
};
