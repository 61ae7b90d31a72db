/*
 * Blends two lens settings into a new one.
 */
#include "engine/camera/lens_settings.h"

#include "engine/core/math/mathf.h"

namespace engine {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    // Braces fill LensSettings by position, so the values keep its member order. Fields of view 60
    // and 40 at t 1.5 give 30.
    return LensSettings{Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, t),
                        Mathf::LerpUnclamped(a.nearClipPlane, b.nearClipPlane, t),
                        Mathf::LerpUnclamped(a.farClipPlane, b.farClipPlane, t),
                        Mathf::LerpUnclamped(a.dutch, b.dutch, t)};
}

}  // namespace engine
