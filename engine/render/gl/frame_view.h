#pragma once
// What every pass of a frame needs to know about the view: the camera's matrices and pose, the
// target's size, the light and fog in force, and counters that the benchmarks read.
#include <cstdint>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

namespace engine {

struct FrameLighting {
    Vec3 sunDirection{0.3f, -0.8f, 0.5f};  // normalised, from the sun toward the ground
    Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};  // times the intensity
    Color ambientSky{0.55f, 0.65f, 0.8f, 1.0f};
    Color ambientGround{0.35f, 0.33f, 0.3f, 1.0f};
    bool fog = true;
    Color fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStart = 150.0f;
    float fogEnd = 600.0f;
};

struct FrameView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    float nearPlane = 0.3f, farPlane = 2000.0f;
    float fieldOfView = 60.0f;  // vertical, degrees
    int width = 1, height = 1;  // of the target the scene is drawn into, in pixels
    FrameLighting lighting;
    bool hasCamera = false;  // false: no main camera, only the sky is drawn
};

// Counted over one frame by every pass, for the benchmarks and the frame statistics.
struct FrameCounters {
    int drawCalls = 0;
    int triangles = 0;
    int buffersCreated = 0;   // GPU buffers and textures made this frame
    int itemsVisible = 0;     // mesh draw items that passed the culling
    int itemsCulled = 0;
    int clustersCulled = 0;   // cells of large meshes left out (gl_mesh_clusters.h)
    int particles = 0;
    int textureUploads = 0;  // pictures or glyph rows sent to textures already made
    int uiDrawCalls = 0;     // of drawCalls, those of the interface
    double sceneMs = 0, particlesMs = 0, textMs = 0, postMs = 0, uiMs = 0;  // CPU time of each pass
    void Reset() { *this = FrameCounters{}; }
};

}  // namespace engine
