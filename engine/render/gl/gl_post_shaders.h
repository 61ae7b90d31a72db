#pragma once
// The shaders of the post-processing chain. Every pass draws one full-screen triangle whose corners
// come from gl_VertexID, so no vertex buffer is needed.
namespace engine::post_shaders {

// Full-screen triangle; vUv runs 0..1 over the screen.
extern const char* const kFullScreenVertex;
// Bloom's bright pass, reading a target four times larger a side: the brightest part of each colour
// above uThreshold (with a soft knee so that the bloom does not switch on at an edge).
extern const char* const kBrightFragment;
// One direction of a 9-tap Gaussian in 5 linear taps; uStep is one texel along the direction.
extern const char* const kBlurFragment;
// The zoom blur toward the screen's centre (see GlPostProcess on why it is radial).
extern const char* const kRadialBlurFragment;
// The final picture: aberration, motion blur, bloom, saturation and tint (GRADE), vignette. Each
// effect is in only when its define is (BLOOM, ABERRATION, MOTION_BLUR, GRADE, VIGNETTE): software
// GL pays for every instruction on every pixel, even one that changes nothing.
extern const char* const kCompositeFragment;

}  // namespace engine::post_shaders
