#pragma once
// FontLibrary: the four styles of one family, found through fontconfig and read once. A style the
// system lacks is logged once and served by the regular face; a family with no face at all is an
// error that names it. Shared() is the game's library ("DejaVu Sans"), made on first use and kept for
// the run.
#include <array>
#include <memory>
#include <string>

#include "engine/render/font/font_face.h"
#include "engine/ui/font_metrics.h"

namespace engine {

inline constexpr const char* kGameFontFamily = "DejaVu Sans";

// The file fontconfig has for the family in that style (bold, oblique or italic), or empty when its
// best match is another family, lacks the weight or slant asked for, or would only fake them
// (fontconfig's synthetic emboldening or shear).
std::string FindFontFile(const std::string& family, FontStyle style, int& faceIndex);

class FontLibrary {
public:
    // InvalidOperationError naming the family when not even its regular face is found.
    explicit FontLibrary(std::string family);

    static const FontLibrary& Shared();

    const std::string& family() const { return family_; }
    const FontFace& face(FontStyle style) const { return *faces_[static_cast<size_t>(style)]; }
    // False when the style is drawn by the regular face because the system has none of its own.
    bool HasOwnFace(FontStyle style) const { return own_[static_cast<size_t>(style)]; }

private:
    std::string family_;
    std::array<std::shared_ptr<const FontFace>, 4> faces_;
    std::array<bool, 4> own_{};
};

const char* FontStyleName(FontStyle style);

}  // namespace engine
