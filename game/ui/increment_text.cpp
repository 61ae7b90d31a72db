#include "game/ui/increment_text.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "engine/sched/tweens.h"

void IncrementText::SetValue(float from, float to) {
    incrementTween.Kill(false);
    value_ = from;
    incrementTween =
        engine::Tweens::To([this] { return value_; }, [this](float v) { value_ = v; }, to, duration)
            .SetEase(ease)
            .SetUpdate(true)
            .SetLink(*this)
            .OnUpdate([this] { Show(); });
}

void IncrementText::Show() {
    // The truncated value printed without decimals cannot overflow an integer type, and adding 0 turns
    // a negative zero into "0".
    shown_.clear();
    fmt::format_to(std::back_inserter(shown_), "{}{:.0f}{}", before, std::trunc(double(value_)) + 0.0, after);
    myText.Checked().SetText(shown_);
}
