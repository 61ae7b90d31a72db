/*
 * Counts the lines of a text, turns an anchor into a pivot, and keeps enabled texts listed in the
 * draw registry.
 */
#include "engine/render/world_text.h"

#include <algorithm>

#include "engine/render/draw_registry.h"

namespace engine {

int WorldText::lineCount() const {
    if (text_.empty()) return 0;
    return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

Vec2 WorldText::AnchorPivot(TextAnchor3D anchor) {
    // Relies on the enumerators' order, three per row from the top: MiddleRight is 5, so column 2,
    // row 1 and pivot (1, 0.5).
    const int index = static_cast<int>(anchor);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

void WorldText::OnEnable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Add(*this);
}

void WorldText::OnDisable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Remove(*this);
}

}  // namespace engine
