#pragma once
// The optics of a camera placement: what a virtual camera asks of the real camera.
namespace engine {

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;
    float dutch = 0.0f;  // roll about the view direction, degrees

    // Every setting blended on its own; t is not clamped.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

}  // namespace engine
