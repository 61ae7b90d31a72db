/*
 * Asks fontconfig for the file of each style of one family and opens the hits as faces.
 * FindFontFileIn matches against a configuration it is handed and returns an empty path when the
 * answer is not the family's own face in that style. FindFontFile gives it a fresh configuration
 * for a single lookup, while the FontLibrary constructor loads one and uses it for all four
 * styles. The library keeps only the opened faces; the configuration is freed when the constructor
 * ends, also when it throws.
 */
#include "engine/render/font/font_library.h"

#include <fontconfig/fontconfig.h>
#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// A font can carry several family names, so the values are tried by index until fontconfig has no
// more, and the comparison ignores case.
bool HasFamily(FcPattern* match, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    }
    return false;
}

}  // namespace

const char* FontStyleName(FontStyle style) {
    switch (style) {
        case FontStyle::Normal: return "regular";
        case FontStyle::Bold: return "bold";
        case FontStyle::Italic: return "oblique";
        case FontStyle::BoldAndItalic: return "bold oblique";
    }
    return "?";
}

namespace {

// A fontconfig configuration of our own, freed when done: the library's default one would stay for the
// life of the process.
class FontConfig {
public:
    FontConfig() : config_(FcInitLoadConfigAndFonts()) {
        if (!config_) throw InvalidOperationError("fontconfig cannot load its configuration");
    }
    ~FontConfig() { FcConfigDestroy(config_); }
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;
    FcConfig* get() const { return config_; }

private:
    FcConfig* config_;
};

std::string FindFontFileIn(FcConfig* config, const std::string& family, FontStyle style, int& faceIndex) {
    faceIndex = 0;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, IsBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, IsItalic(style) ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's rules and then the defaults have to be applied to the pattern before
    // FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};

    std::string path;
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // Fontconfig always answers with something; only the family's own face in the right style counts,
    // else an oblique label would quietly come out in another family or upright.
    // The match's weight and slant are what fontconfig would draw, synthetic emboldening and shearing
    // included; those are marked, and a face that needs them does not have the style.
    FcBool emboldened = FcFalse;
    FcMatrix* shear = nullptr;
    const bool synthetic = (FcPatternGetBool(match, FC_EMBOLDEN, 0, &emboldened) == FcResultMatch && emboldened) ||
                           FcPatternGetMatrix(match, FC_MATRIX, 0, &shear) == FcResultMatch;
    // Demibold is the dividing line: a demibold or black face passes for bold, while a medium one
    // still counts as regular.
    const bool weightFits = IsBold(style) ? weight >= FC_WEIGHT_DEMIBOLD : weight < FC_WEIGHT_DEMIBOLD;
    // Italic and oblique faces both satisfy an italic style, since either slant differs from
    // roman; an upright style accepts roman only.
    const bool slantFits = IsItalic(style) == (slant != FC_SLANT_ROMAN);
    FcChar8* file = nullptr;
    if (HasFamily(match, family) && !synthetic && weightFits && slantFits &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it has to be copied before the match is destroyed
        // below.
        path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
    }
    FcPatternDestroy(match);
    return path;
}

}  // namespace

std::string FindFontFile(const std::string& family, FontStyle style, int& faceIndex) {
    const FontConfig config;
    return FindFontFileIn(config.get(), family, style, faceIndex);
}

FontLibrary::FontLibrary(std::string family) : family_(std::move(family)) {
    const FontConfig config;
    // Normal has to come first: the later styles copy its slot when they have no face of their
    // own, and its absence ends construction before they are tried.
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        int index = 0;
        const std::string path = FindFontFileIn(config.get(), family_, style, index);
        const size_t slot = static_cast<size_t>(style);
        if (!path.empty()) {
            faces_[slot] = std::make_shared<FontFace>(path, index);
            own_[slot] = true;
        } else if (style == FontStyle::Normal) {
            throw InvalidOperationError(fmt::format("no font of the family '{}' is installed", family_));
        } else {
            Log::Warning("the font '{}' has no {} face; its regular face stands in", family_, FontStyleName(style));
            faces_[slot] = faces_[static_cast<size_t>(FontStyle::Normal)];
        }
    }
}

// Built on the first call. If the constructor throws, the static stays uninitialised and the next
// call tries again.
const FontLibrary& FontLibrary::Shared() {
    static const FontLibrary library(kGameFontFamily);
    return library;
}

}  // namespace engine
