/*
 * Binds the palette's fields to their names in the asset file and offers a bulk edit of the
 * alphas.
 */
#include "game/utility/color_palette.h"

void ColorBP::Describe(engine::AssetFields& f) {
    // These strings are the keys in the palette files; renaming one means editing those files too.
    f.Field("blockColor", blockColor);
    f.Field("TopColor", TopColor);
    f.Field("BottomColor", BottomColor);
}

void ColorPalette::Describe(engine::AssetFields& f) { f.Field("colors", colors); }

void ColorPalette::FixColorAlpha() {
    for (ColorBP& entry : colors) {
        entry.blockColor.a = 255.0f;
        entry.TopColor.a = 255.0f;
        entry.BottomColor.a = 255.0f;
    }
}
