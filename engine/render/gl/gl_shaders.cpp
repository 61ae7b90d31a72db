#include "engine/render/gl/gl_shaders.h"

namespace engine::shaders {

// Light, colour and fog are worked out per vertex: the meshes are low in polygons and flat-faced, so
// it looks the same as per pixel, and the CPU rasteriser is left a product and a sum per pixel over
// few inputs (every input it interpolates costs on every pixel). The fragment's colour is
// texture × vFront + vAdd: the fog's share is taken off the lit colour and the emission, and the fog's
// colour added. DOUBLE_SIDED (lit surfaces drawn from both sides) keeps a back colour lit by the
// flipped normal.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec2 uTextureScale;
uniform float uVertexColors;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFog;  // start, 1 / (end - start), 1 when on
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uFogColor;
uniform float uFogToBlack;  // additive surfaces fade out instead of toward the fog's colour

out vec2 vUv;
out vec4 vFront;  // colour × light × the share the fog leaves; alpha
#ifdef DOUBLE_SIDED
out vec3 vBack;   // the same for the back faces
#endif
out vec3 vAdd;    // emission and fog

vec3 LightFor(vec3 n) {
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    return mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * diffuse;
}

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 base = uColor * mix(vec4(1.0), aColor, uVertexColors) * aTint;
    float fog = uFog.z * clamp((distance(world.xyz, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    float keep = 1.0 - fog;
#ifdef LIT
    // The cofactors of the model's 3x3 part: the inverse transpose up to scale, without an inverse.
    mat3 m = mat3(model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cofactors * aNormal * sign(dot(m[0], cofactors[0]));
    float length2 = dot(n, n);
    n = length2 > 0.0 ? n * inversesqrt(length2) : vec3(0.0, 1.0, 0.0);
    vFront = vec4(base.rgb * LightFor(n) * keep, base.a);
#ifdef DOUBLE_SIDED
    vBack = base.rgb * LightFor(-n) * keep;
#endif
#else
    vFront = vec4(base.rgb * keep, base.a);
#endif
    vAdd = uEmission * keep + uFogColor * ((1.0 - uFogToBlack) * fog);
    vUv = aUv * uTextureScale;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec2 vUv;
in vec4 vFront;
#ifdef DOUBLE_SIDED
in vec3 vBack;
#endif
in vec3 vAdd;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
#ifdef DOUBLE_SIDED
    vec4 c = gl_FrontFacing ? vFront : vec4(vBack, vFront.a);
#else
    vec4 c = vFront;
#endif
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    fragColor = vec4(c.rgb + vAdd, c.a);
}
)";

// One triangle over the whole screen at the far plane; the view direction through each pixel is
// linear in the screen's coordinates, so it is interpolated and normalised per pixel.
const char* const kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;  // times tan(fov / 2) × aspect
uniform vec3 uUp;     // times tan(fov / 2)
out vec3 vDirection;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uForward + corner.x * uRight + corner.y * uUp;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTopColor;
uniform vec3 uBottomColor;
out vec4 fragColor;

void main() {
    float height = clamp(normalize(vDirection).y, 0.0, 1.0);
    // Most of the change near the horizon, as a clear sky has it.
    float t = 1.0 - (1.0 - height) * (1.0 - height);
    fragColor = vec4(mix(uBottomColor, uTopColor, t), 1.0);
}
)";

const char* const kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;  // x, y: -1..1 across the patch; z: opacity
uniform mat4 uViewProjection;
out vec3 vShape;
out vec3 vWorld;

void main() {
    vShape = aShape;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kBlobFragment = R"(
in vec3 vShape;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
out vec4 fragColor;

void main() {
    float r = length(vShape.xy);
    float fog = uFog.z * clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    float alpha = vShape.z * (1.0 - smoothstep(0.35, 1.0, r)) * (1.0 - fog);
    fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
)";

}  // namespace engine::shaders
