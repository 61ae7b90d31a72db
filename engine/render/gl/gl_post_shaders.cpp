/*
 * GLSL sources for the post-processing passes, all drawn with the same vertex shader. The bright
 * pass feeds the blur, which runs across and then down, and the zoom blur reads the scene on its
 * own; the composite then samples both results through vUv and the scene by whole pixels.
 */
#include "engine/render/gl/gl_post_shaders.h"

namespace engine::post_shaders {

// Vertices 0, 1 and 2 get corners (0,0), (2,0) and (0,2), so positions (-1,-1), (3,-1) and (-1,3):
// the triangle overhangs the screen, and the part left after clipping has vUv in 0..1.
const char* const kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With a threshold of 0.7 the glow starts at a peak of 0.45, keeps about 0.3 of the colour at 0.7,
// and follows the straight line from 0.95 up to 1 at white. uThreshold must stay below 1, or the
// division breaks down; the 1e-4 does the same duty for black pixels.
const char* const kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    // Four bilinear taps cover the 4x4 source texels under this texel.
    vec3 c = texture(uSource, vUv + vec2(-1.0, -1.0) * uSourceTexel).rgb;
    c += texture(uSource, vUv + vec2(1.0, -1.0) * uSourceTexel).rgb;
    c += texture(uSource, vUv + vec2(-1.0, 1.0) * uSourceTexel).rgb;
    c += texture(uSource, vUv + vec2(1.0, 1.0) * uSourceTexel).rgb;
    c *= 0.25;
    float peak = max(c.r, max(c.g, c.b));
    float knee = 0.25;
    float soft = clamp(peak - uThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    // Scaled so that white gives its whole light to the glow.
    float keep = max(soft, peak - uThreshold) / (max(peak, 1e-4) * (1.0 - uThreshold));
    fragColor = vec4(c * keep, 1.0);
}
)";

const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
    c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";

// The first tap is the pixel itself and the eighth the farthest in: at a spread of 0.12 the corner
// at 1.0 reads as far as 0.94. Taps only move inward, so none leaves the picture, and at the
// centre all eight coincide.
const char* const kRadialBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uSpread;  // how far toward the centre the last tap is, as a fraction of the way there
out vec4 fragColor;
void main() {
    vec2 away = vUv - 0.5;
    vec3 c = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        c += texture(uSource, 0.5 + away * (1.0 - uSpread * float(i) / 7.0)).rgb;
    }
    fragColor = vec4(c * 0.125, 1.0);
}
)";

// Order matters: the streaks replace scene colour before bloom is added, so the glow stays on top,
// and the grade and vignette then act on the sum. At 1920 pixels wide and full aberration,
// uAberration.x is 57.6 and the corner shift rounds to 29 pixels; the clamp is needed because
// texelFetch outside the texture is undefined. The 0.6 leaves the middle of the bottom edge about
// 11% of uBlurAmount, against 76% at the top.
const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uBlur;
uniform vec2 uAberration;    // how far red moves out (and blue in) at the corners, in pixels a side
uniform float uBlurAmount;   // 0..1: how much of the blurred picture the corners show
uniform float uBloomAmount;
uniform float uSaturation;   // 1 unchanged, 0 grey
uniform vec3 uTint;
uniform float uVignette;     // 0..1: how much darker the corners are
out vec4 fragColor;
void main() {
    vec2 away = vUv - 0.5;
    float edge = length(away) * 1.4142136;  // 0 at the centre, 1 in the corners
    // The composite has the scene's size: whole texels, no filtering, which software GL reads far
    // faster than filtered taps.
    ivec2 pixel = ivec2(gl_FragCoord.xy);
#ifdef ABERRATION
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 shift = ivec2(floor(away * edge * uAberration + 0.5));
    vec3 c = vec3(texelFetch(uScene, clamp(pixel - shift, ivec2(0), last), 0).r,
                  texelFetch(uScene, pixel, 0).g,
                  texelFetch(uScene, clamp(pixel + shift, ivec2(0), last), 0).b);
#else
    vec3 c = texelFetch(uScene, pixel, 0).rgb;
#endif
#ifdef MOTION_BLUR
    // The car and the road just ahead of it sit below the middle: the streaks reach less far there.
    float streak = length(vec2(away.x, away.y < 0.0 ? away.y * 0.6 : away.y)) * 1.4142136;
    c = mix(c, texture(uBlur, vUv).rgb, uBlurAmount * smoothstep(0.3, 0.9, streak));
#endif
#ifdef BLOOM
    c += texture(uBloom, vUv).rgb * uBloomAmount;
#endif
#ifdef GRADE
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    c *= uTint;
#endif
#ifdef VIGNETTE
    c *= 1.0 - uVignette * smoothstep(0.25, 1.0, edge);
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::post_shaders
