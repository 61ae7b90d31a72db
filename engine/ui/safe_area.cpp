/*
 * Reads a safe area from text and turns an area into anchors for a rectangle. ApplySafeAreaOption
 * parses before it touches Screen, so text that is refused leaves the current area in place.
 * FitToSafeArea works from Screen's values at the moment of the call, so a later change of area or
 * screen size needs another call.
 */
#include "engine/ui/safe_area.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/errors.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// `text` is the whole option, so the message shows the faulty field in its context.
[[noreturn]] void Refuse(std::string_view text, std::string_view why) {
    throw ArgumentError(fmt::format("safe area '{}': {} (expected x,y,w,h in pixels)", text, why));
}

}  // namespace

ScreenRect ParseSafeArea(std::string_view text) {
    static constexpr std::array<const char*, 4> kNames{"x", "y", "w", "h"};
    std::array<double, 4> values{};
    size_t count = 0;
    std::string_view rest = text;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view field = Trim(rest.substr(0, comma));
        // Must precede any use of kNames[count], which has no fifth entry. "1,2,3,4," also ends
        // here, since the trailing comma starts a fifth field.
        if (count == values.size()) Refuse(text, "more than four numbers");
        if (field.empty()) Refuse(text, fmt::format("{} is missing", kNames[count]));
        double value = 0.0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // A well-formed number beyond a double's range, such as 1e999, is reported as too large
        // and not as malformed.
        if (error == std::errc::result_out_of_range && end == field.data() + field.size()) {
            Refuse(text, fmt::format("{} does not fit in 32 bits: '{}'", kNames[count], field));
        }
        // from_chars accepts "inf" and "nan", hence the finite test; the end test refuses trailing
        // characters, as in "12px".
        if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) {
            Refuse(text, fmt::format("{} is not a number: '{}'", kNames[count], field));
        }
        // Pixels are 32-bit numbers wherever screens are measured.
        if (std::abs(value) > double(std::numeric_limits<int32_t>::max())) {
            Refuse(text, fmt::format("{} does not fit in 32 bits: '{}' (at most {})", kNames[count], field,
                                     std::numeric_limits<int32_t>::max()));
        }
        values[count++] = value;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // "10,20" leaves count at 2, so the message says that w is missing.
    if (count < values.size()) Refuse(text, fmt::format("{} is missing", kNames[count]));
    if (values[0] < 0.0f || values[1] < 0.0f) Refuse(text, "x and y cannot be negative");
    if (values[2] <= 0.0f || values[3] <= 0.0f) Refuse(text, "w and h must be above 0");
    return ScreenRect{float(values[0]), float(values[1]), float(values[2]), float(values[3])};
}

void ApplySafeAreaOption(std::string_view text) { Screen::SetSafeArea(ParseSafeArea(text)); }

SafeAreaAnchors AnchorsForSafeArea(const ScreenRect& area, int screenWidth, int screenHeight) {
    // A screen size of zero or less counts as 1, which keeps the division defined. With a 1000 by
    // 2000 screen, the area 0,100,1000,1800 gives anchors (0, 0.05) and (1, 0.95).
    const Vec2 screen(float(screenWidth > 0 ? screenWidth : 1), float(screenHeight > 0 ? screenHeight : 1));
    const Vec2 position(area.x, area.y);
    return SafeAreaAnchors{position / screen, (position + Vec2(area.width, area.height)) / screen};
}

void FitToSafeArea(RectTransform& rect) {
    const SafeAreaAnchors anchors = AnchorsForSafeArea(Screen::safeArea(), Screen::width(), Screen::height());
    rect.SetAnchors(anchors.min, anchors.max);
}

}  // namespace engine
