#pragma once
// Text layout: breaks a text's runs into lines that fit a rectangle and places them by the text's
// alignment. Segments are the pieces of one run on one line; the font renderer draws their glyphs
// from the segment's left end on the line's baseline.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSegment {
    uint32_t begin = 0;  // bytes of the visible text
    uint32_t end = 0;
    uint32_t run = 0;  // index of its run
    float x = 0.0f;    // left end, in the rectangle's space
    float width = 0.0f;
};

struct TextLine {
    uint32_t firstSegment = 0;
    uint32_t segmentCount = 0;
    float x = 0.0f;      // left end
    float width = 0.0f;  // without the spaces at its end
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
};

struct TextLayoutSettings {
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    float baseSize = 14.0f;  // the height of lines that hold no run (an empty line)
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<TextSegment> segments;
    float width = 0.0f;   // of the widest line
    float height = 0.0f;  // of all lines

    void Clear() {
        lines.clear();
        segments.clear();
        width = 0.0f;
        height = 0.0f;
    }
};

// Lays out `visible` (the text without tags) with its runs, reusing the buffers of `out`. Lines break
// at newlines and, when wrapping, before a word that would pass the rectangle's right edge; a word
// wider than the whole line stays on a line of its own. Truncating drops the lines below the
// rectangle.
void LayoutText(std::string_view visible, const std::vector<TextRun>& runs,
                const TextLayoutSettings& settings, TextLayout& out);

// The advance of bytes [begin, end) of the text in one run's look.
float MeasureText(std::string_view visible, uint32_t begin, uint32_t end, const TextRun& run);

}  // namespace engine
