/*
 * Shows one balance as a number and its sign, at once through SetCurrency or counted by a
 * coroutine that finishes in SetCurrency. currencyAmount is also the count's working state, so a
 * new count starts from the number on screen.
 */
#include "game/currency/currency_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/core/time.h"
#include "engine/sched/transform_tweens.h"

namespace Vorn::Managers::Menu {

void CurrencyUI::Initialize(engine::SpritePtr currencyIcon, std::string sign, int32_t amount) {
    currencyImage.Checked().SetSprite(std::move(currencyIcon));
    currencySign = std::move(sign);
    SetCurrency(amount);
}

void CurrencyUI::SetCurrency(int32_t nextAmount) {
    if (nextAmount != currencyAmount) PunchAnimation();
    currencyAmount = nextAmount;
    ShowNumber(nextAmount);
}

void CurrencyUI::PunchAnimation() {
    if (punchTween.IsActive()) punchTween.Kill(true);
    punchTween = engine::DOPunchScale(punchAnimationParent.Checked(), engine::Vec3(punch), punchDuration,
                                      vibrato, 1.0f);
}

void CurrencyUI::SetCurrencyIncremental(int32_t nextAmount) {
    incrementRoutine.Stop();
    PunchAnimation();
    incrementRoutine = StartCoroutine(MoneyChangeRoutine(nextAmount));
}

engine::Coroutine CurrencyUI::MoneyChangeRoutine(int32_t nextAmount) {
    float l = 0.0f;
    do {
        const float gap = static_cast<float>(nextAmount) - static_cast<float>(currencyAmount);
        // The gap is measured afresh from the number last shown: from 0 to 100 with frames of 0.1
        // s, the display reads 0, 20, 52, 80 and 96.
        const int32_t shown =
            static_cast<int32_t>(std::clamp(l, 0.0f, 1.0f) * gap + static_cast<float>(currencyAmount));
        currencyAmount = shown;
        ShowNumber(shown);
        l += 2.0f * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    } while (l < 1.0f);
    // Truncation can leave the count short, so the exact target is set last; it punches again if
    // the number still differs.
    SetCurrency(nextAmount);
}

void CurrencyUI::ShowNumber(int32_t amount) {
    // Formatted on the stack: a count rewrites the text every frame.
    char buffer[96];
    const auto written = fmt::format_to_n(buffer, std::size(buffer), "{}{}", amount, currencySign);
    // format_to_n reports the full length even when it cuts the text, so the view is limited to
    // the buffer.
    currencyAmountText.Checked().SetText(std::string_view(buffer, std::min(written.size, std::size(buffer))));
}

}  // namespace Vorn::Managers::Menu
