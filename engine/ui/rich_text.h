#pragma once
// Rich text: markup inside a text that changes how parts of it look. Supported tags, which nest:
//   <size=N>...</size>   font size N (a positive whole number)
//   <b>...</b>, <i>...</i>
//   <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name>...</color>  (red, green, blue, white, black,
//                        yellow, cyan, magenta, grey/gray, orange)
// Anything else that looks like a tag (unknown, malformed, a closing tag with nothing open, or nested
// more than eight deep) is shown as written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/ui/font_metrics.h"

namespace engine {

// A stretch of the visible text drawn alike: bytes [begin, end) of the text without its tags.
struct TextRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    float size = 0.0f;
    FontStyle style = FontStyle::Normal;
    bool hasColor = false;  // otherwise the text's own colour
    Color color = Color::white();

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Fills `visible` with the text without its tags and `runs` with runs that cover it in order (none
// for an empty text). Without `richText` the whole text is one run. The buffers are reused.
void ParseRichText(std::string_view source, bool richText, float baseSize, FontStyle baseStyle,
                   std::string& visible, std::vector<TextRun>& runs);

}  // namespace engine
