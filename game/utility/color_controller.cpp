/*
 * Blends block and background colours from a shuffled working copy of the palette. Two index pairs
 * walk the copy, one for blocks and one for the background, and both use the same blend factor,
 * time. BlockColor advances time and both pairs; nextColor moves only the background pair. Both
 * set a target that Update eases the shown colours toward and hands to the material.
 */
#include "game/utility/color_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/sched/observable.h"

namespace {

float SquaredDistance(const engine::Color& a, const engine::Color& b) {
    const engine::Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
}

}  // namespace

void ColorController::Awake() {
    // A copy, so the shuffle leaves the asset's own order alone. A missing palette counts as an
    // empty one.
    colors = colorPalette ? colorPalette->colors : std::vector<ColorBP>{};
    Reset();
    // Bound to the object: it ticks for as long as the component lives, as the cycle itself does.
    ticks_ = engine::Observable::Interval(kTickSeconds, [this] { nextColor(); }).AddTo(gameObject());
}

int32_t ColorController::Next(int32_t index) const {
    const int32_t next = index + 1;
    return next == static_cast<int32_t>(colors.size()) ? 0 : next;
}

const ColorBP& ColorController::Entry(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= colors.size()) {
        throw engine::IndexError("palette entry " + std::to_string(index) + " of " +
                                 std::to_string(colors.size()));
    }
    return colors[static_cast<size_t>(index)];
}

void ColorController::Reset() {
    Shuffle();
    // One step below zero, so the first BlockColor reading lands on 0 and returns the first
    // entry's pure colour.
    time = -delta;
    // On the first run, with two or more entries, this aims the background at entry 1; the shown
    // colours then start at entry 0 and have somewhere to ease to.
    nextColor();
    blockIndexFrom = 0;
    blockIndexTo = 1;
    bgIndexFrom = 0;
    bgIndexTo = 1;
    bgTopColor = Entry(0).TopColor;
    bgBottomColor = Entry(0).BottomColor;
}

void ColorController::Shuffle() {
    // The test comes before the decrement: with 4 entries i runs 3, 2, 1, and with none or one the
    // body is skipped.
    for (size_t i = colors.size(); i-- > 1;) {
        // j strictly below i: every entry leaves its place, and the result is one cycle.
        const auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)));
        std::swap(colors[i], colors[j]);
    }
}

void ColorController::TargetBetween(float t) {
    const ColorBP& from = Entry(bgIndexFrom);
    const ColorBP& to = Entry(bgIndexTo);
    topBGTo = from.TopColor + (to.TopColor - from.TopColor) * t;
    bottomBGTo = from.BottomColor + (to.BottomColor - from.BottomColor) * t;
}

void ColorController::nextColor() {
    bgIndexFrom = Next(bgIndexFrom);
    bgIndexTo = Next(bgIndexFrom);
    TargetBetween(std::clamp(time, 0.0f, 1.0f));
}

engine::Color ColorController::BlockColor() {
    time += delta;
    // With delta 0.25 the readings use 0, 0.25, 0.5, 0.75 and 1, then wrap to 0 on the next pair.
    // That pair starts with the entry the last one ended on, so the colour does not jump.
    if (time > 1.0f) {
        time = 0.0f;
        blockIndexFrom = Next(blockIndexFrom);
        blockIndexTo = Next(blockIndexFrom);
        bgIndexFrom = Next(bgIndexFrom);
        bgIndexTo = Next(bgIndexFrom);
    }
    const float t = std::clamp(time, 0.0f, 1.0f);
    TargetBetween(t);
    const ColorBP& from = Entry(blockIndexFrom);
    const ColorBP& to = Entry(blockIndexTo);
    return from.blockColor + (to.blockColor - from.blockColor) * t;
}

void ColorController::Update() {
    // An empty palette was reported when the component started; there is nothing to show.
    if (colors.empty()) return;
    // A 0.02 s frame at speed 2 covers 4% of the remaining distance. The cap at 1 keeps a long
    // frame from overshooting the target.
    const float k = std::clamp(engine::Time::deltaTime() * bgTransitionSpeed, 0.0f, 1.0f);
    bgTopColor = bgTopColor + (topBGTo - bgTopColor) * k;
    bgBottomColor = bgBottomColor + (bottomBGTo - bgBottomColor) * k;
    // The limit is on the squared distance: about 1e-10 here means a distance of about 1e-5.
    if (SquaredDistance(bgBottomColor, bottomBGTo) < 9.99999944e-11f) nextColor();
    if (backgroundMat) {
        backgroundMat->SetColor(kTopColor, bgTopColor);
        backgroundMat->SetColor(kBottomColor, bgBottomColor);
    }
}
