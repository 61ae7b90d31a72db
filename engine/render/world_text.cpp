#include "engine/render/world_text.h"

#include <algorithm>

namespace engine {

int WorldText::lineCount() const {
    if (text_.empty()) return 0;
    return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

Vec2 WorldText::AnchorPivot(TextAnchor3D anchor) {
    const int index = static_cast<int>(anchor);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

}  // namespace engine
