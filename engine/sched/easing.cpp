/*
 * Computes easing curves as pure functions with no shared state. Evaluate clamps the input to 0..1
 * and passes it to EvaluateClamped, which picks a formula by the enum value. The helpers rely on
 * that clamping. Work is done mostly in double and narrowed to float on return.
 */
#include "engine/sched/easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = kPi * 2.0;

double InPower(double t, int power) { return std::pow(t, power); }
double OutPower(double t, int power) { return 1.0 - std::pow(1.0 - t, power); }
// Two scaled copies of the power curve that meet at 0.5. With power 2, t = 0.25 gives 0.5 * 0.25 =
// 0.125 and t = 0.75 gives 1 - 0.5 * 0.25 = 0.875.
double InOutPower(double t, int power) {
    return t < 0.5 ? 0.5 * std::pow(2.0 * t, power) : 1.0 - 0.5 * std::pow(2.0 - 2.0 * t, power);
}

// Four parabolas of the same steepness, each shifted so that neighbours meet at 1. Since k is d
// squared, the first reaches 1 at t = 1/d. The second bottoms out at 0.75 at 1.5/d and is back at
// 0.25 + 0.75 = 1 at 2/d. The last one ends at t = 1 with 0.015625 + 0.984375 = 1, so changing k,
// d or an offset alone makes the curve jump.
double OutBounce(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
// The same bounces run backwards in time and flipped in value.
double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }

// Amplitudes below 1 would not reach the end value; they fall back to 1 with a quarter-period shift.
struct ElasticShape {
    double amplitude;
    double period;
    double shift;
};
// The shift makes amplitude * sin(shift * 2pi / period) equal 1, which puts the start of the out
// curve at -1 + 1 = 0. The arcsine exists only for amplitudes of 1 or more, hence the earlier
// return.
ElasticShape Elastic(double amplitude, double period, double defaultPeriod) {
    if (period <= 0.0) period = defaultPeriod;
    if (amplitude < 1.0) return {1.0, period, period / 4.0};
    return {amplitude, period, period / kTwoPi * std::asin(1.0 / amplitude)};
}
double ElasticWave(const ElasticShape& e, double t) { return std::sin((t - e.shift) * kTwoPi / e.period); }

double InElastic(double t, double amplitude, double period) {
    // The end points are returned exactly: at t = 0 the decay factor is still 2^-10, so the
    // formula could leave a small remainder.
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    ElasticShape e = Elastic(amplitude, period, 0.3);
    t -= 1.0;
    return -(e.amplitude * std::pow(2.0, 10.0 * t) * ElasticWave(e, t));
}
double OutElastic(double t, double amplitude, double period) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    ElasticShape e = Elastic(amplitude, period, 0.3);
    return e.amplitude * std::pow(2.0, -10.0 * t) * ElasticWave(e, t) + 1.0;
}
double InOutElastic(double t, double amplitude, double period) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    ElasticShape e = Elastic(amplitude, period, 0.45);
    // Maps t to -1..1 so that the growing and the decaying half meet at 0. The wave times the
    // amplitude is -1 there, and both halves give 0.5.
    t = t * 2.0 - 1.0;
    if (t < 0.0) return -0.5 * (e.amplitude * std::pow(2.0, 10.0 * t) * ElasticWave(e, t));
    return e.amplitude * std::pow(2.0, -10.0 * t) * ElasticWave(e, t) * 0.5 + 1.0;
}

// For positive s the value is negative until t = s / (s + 1), about 0.63 with the default
// overshoot. At t = 0.5 it is about -0.088.
double InBack(double t, double s) { return t * t * ((s + 1.0) * t - s); }
double OutBack(double t, double s) {
    t -= 1.0;
    return t * t * ((s + 1.0) * t + s) + 1.0;
}
double InOutBack(double t, double s) {
    // Each half is later multiplied by 0.5, which would also halve the overshoot. With the default
    // 1.70158, s becomes about 2.595 and the dip stays near 0.1, as in InBack.
    s *= 1.525;
    t *= 2.0;
    if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
    t -= 2.0;
    return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
}

// Expects t already within 0..1. The elastic curves read s as the amplitude and p as the period,
// the back curves read s as the overshoot, and the others ignore both.
double EvaluateClamped(Ease ease, double t, double s, double p) {
    switch (ease) {
        case Ease::Linear: return t;
        // Float precision is plenty here and costs half as much; sine eases are common in menus.
        case Ease::InSine: return 1.0f - std::cos(static_cast<float>(t * kHalfPi));
        case Ease::OutSine: return std::sin(static_cast<float>(t * kHalfPi));
        case Ease::InOutSine: return -0.5f * (std::cos(static_cast<float>(kPi * t)) - 1.0f);
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // Without the special case the curve would start at 2^-10, about 0.001, instead of 0.
        // OutExpo has the same gap at t = 1.
        case Ease::InExpo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Ease::OutExpo: return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t == 0.0 || t == 1.0) return t;
            if (t < 0.5) return 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0));
            return 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));
        // The circular curves need the clamped t: beyond 1 the square root would get a negative
        // argument.
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            if (t < 0.5) return 0.5 * (1.0 - std::sqrt(1.0 - 4.0 * t * t));
            return 0.5 * (std::sqrt(1.0 - (2.0 * t - 2.0) * (2.0 * t - 2.0)) + 1.0);
        case Ease::InElastic: return InElastic(t, s, p);
        case Ease::OutElastic: return OutElastic(t, s, p);
        case Ease::InOutElastic: return InOutElastic(t, s, p);
        case Ease::InBack: return InBack(t, s);
        case Ease::OutBack: return OutBack(t, s);
        case Ease::InOutBack: return InOutBack(t, s);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? 0.5 * InBounce(2.0 * t) : 0.5 * OutBounce(2.0 * t - 1.0) + 0.5;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    double x = t > 0.0f ? (t < 1.0f ? double(t) : 1.0) : 0.0;  // NaN falls to 0
    return static_cast<float>(EvaluateClamped(ease, x, overshootOrAmplitude, period));
}

std::string_view EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the names must stay in the order of Ease.
    static constexpr std::string_view names[kEaseCount] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    // A negative value can't occur because the enum is unsigned, so one upper bound check is
    // enough.
    auto index = static_cast<size_t>(ease);
    return index < kEaseCount ? names[index] : std::string_view("Unknown");
}

}  // namespace engine
