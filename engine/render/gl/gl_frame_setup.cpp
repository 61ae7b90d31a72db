/*
 * Collects the camera and light values that a frame is drawn with. MakeFrameView fills in the
 * camera first, then copies the current SceneLighting or falls back to DefaultLighting, fed by
 * ResolveSkyColors.
 */
#include "engine/render/gl/gl_frame_setup.h"

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_lighting.h"

namespace engine {

namespace {

// Alpha is set to 1 whatever the input; the channels are not clamped, so a factor above 1 can
// exceed 1.
Color Scaled(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, 1.0f}; }

// A camera looking straight up or down leaves almost no horizontal part to normalise, so the
// fallback is returned as it is and should be a unit vector.
Vec3 Horizontal(Vec3 v, Vec3 fallback) {
    v.y = 0.0f;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : fallback;
}

}  // namespace

// A sky with only "_BottomColor" does not count as a gradient and falls through to the main
// colour.
SkyColors ResolveSkyColors() {
    MaterialRef sky = RenderSettings::skybox();
    if (!sky) return {kDefaultSkyColor, kDefaultSkyColor};
    if (sky->HasProperty("_TopColor") && sky->HasProperty("_BottomColor")) {
        return {sky->GetColor("_TopColor"), sky->GetColor("_BottomColor")};
    }
    if (sky->HasProperty("_TopColor")) return {sky->GetColor("_TopColor"), sky->GetColor("_TopColor")};
    if (sky->HasProperty(Material::kMainColor)) return {sky->color(), sky->color()};
    return {kDefaultSkyColor, kDefaultSkyColor};
}

// Reads cameraForward from the view, so the camera fields must be set before the call.
FrameLighting DefaultLighting(const SkyColors& sky, const FrameView& view) {
    FrameLighting lighting;
    const Vec3 forward = Horizontal(view.cameraForward, Vec3(0, 0, 1));
    // Forward (0, 0, 1) gives right (1, 0, 0), and the sun direction is then (0.35, -0.82, 0.45)
    // before normalising.
    const Vec3 right = Vec3(forward.z, 0.0f, -forward.x);  // left-handed: right of forward, seen from above
    // From behind the camera's left shoulder, high up: the light falls forward, to the right and down.
    lighting.sunDirection = glm::normalize(forward * 0.45f + right * 0.35f + Vec3(0, -1, 0) * 0.82f);
    lighting.sunColor = Color{1.0f, 0.96f, 0.88f, 1.0f};
    lighting.ambientSky = Scaled(sky.top, 0.6f);
    lighting.ambientGround = Scaled(sky.bottom, 0.35f);
    lighting.fog = true;
    lighting.fogColor = sky.bottom;
    lighting.fogStart = 150.0f;
    lighting.fogEnd = 600.0f;
    return lighting;
}

FrameView MakeFrameView(int width, int height) {
    FrameView view;
    // At least one pixel each way, so a ratio of the two never divides by zero.
    view.width = width > 0 ? width : 1;
    view.height = height > 0 ? height : 1;
    if (Camera* camera = Camera::main()) {
        const Transform& t = camera->transform();
        view.hasCamera = true;
        view.view = camera->viewMatrix();
        view.projection = camera->projectionMatrix();
        // View applies first, then projection, so frustum planes taken from this product are in
        // world space.
        view.viewProjection = view.projection * view.view;
        view.cameraPosition = t.position();
        const Quat rotation = t.rotation();
        view.cameraRight = rotation * Vec3(1, 0, 0);
        view.cameraUp = rotation * Vec3(0, 1, 0);
        view.cameraForward = rotation * Vec3(0, 0, 1);
        view.nearPlane = camera->nearClipPlane;
        view.farPlane = camera->farClipPlane;
        view.fieldOfView = camera->fieldOfView;
    }
    if (SceneLighting* scene = SceneLighting::Current()) {
        FrameLighting& l = view.lighting;
        const Vec3 sun = scene->sunDirection();
        // Normalising a zero vector would give NaN; such a sun shines straight down instead.
        l.sunDirection = glm::length(sun) > 1e-6f ? glm::normalize(sun) : Vec3(0, -1, 0);
        // Intensity is folded into the colour here and not passed on separately.
        l.sunColor = Scaled(scene->sunColor, scene->sunIntensity);
        l.ambientSky = scene->ambientSky;
        l.ambientGround = scene->ambientGround;
        l.fog = scene->fog;
        l.fogColor = scene->fogColor;
        l.fogStart = scene->fogStart;
        l.fogEnd = scene->fogEnd;
    } else {
        view.lighting = DefaultLighting(ResolveSkyColors(), view);
    }
    return view;
}

}  // namespace engine
