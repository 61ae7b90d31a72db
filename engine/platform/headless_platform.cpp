/*
 * Advances a virtual clock by a fixed frame time, ignoring the interval the caller asks for, and
 * starts the real cost measurement of each frame.
 */
#include "engine/platform/headless_platform.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(double frameTime) : frameTime_(0.0) { SetFrameTime(frameTime); }

void HeadlessPlatform::SetFrameTime(double seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        throw ArgumentError(fmt::format("frame time {} must be a finite number of seconds >= 0", seconds));
    }
    frameTime_ = seconds;
}

double HeadlessPlatform::BeginFrame(double) {
    now_ += frameTime_;
    stats_.BeginFrame();
    return frameTime_;
}

}  // namespace engine
