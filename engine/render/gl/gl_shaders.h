#pragma once
// The shader sources of the scene: meshes (lit, or unlit with LIT undefined), the sky's gradient and
// the blob shadows. Each is one body for GlProgram, valid GLSL 3.30 core and GLSL ES 3.00 alike.
namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;

}  // namespace engine::shaders
