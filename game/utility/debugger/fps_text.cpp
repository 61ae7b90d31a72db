#include "game/utility/debugger/fps_text.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "engine/core/time.h"

namespace Vorn::Utility {

long long FPSText::Shown(float deltaTime) {
    // A frame time of 0 (time stopped from the first frame) or one that decayed to nothing would give
    // an infinite rate. The smoothing stalls a few float steps short of a steady frame time, so a
    // rate within a thousandth above a whole number is that number (a steady 60 shows 60, not 61).
    const double rate =
        deltaTime > 0.0f ? std::ceil(1.0 / static_cast<double>(deltaTime) - kRoundingSlack) : kMaxShown;
    return static_cast<long long>(std::isfinite(rate) && rate < kMaxShown ? rate : kMaxShown);
}

void FPSText::Update() {
    deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
    if (!fpsText) return;
    // Formatted in place: the label itself skips an unchanged text, and its buffer is reused.
    const auto end = fmt::format_to_n(buffer_.data(), buffer_.size(), "{}", Shown(deltaTime));
    fpsText->SetText(std::string_view(buffer_.data(), end.size));
}

}  // namespace Vorn::Utility
