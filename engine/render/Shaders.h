// The renderer's GLSL, without the version line (ShaderProgram adds it for ES or desktop GL).
#pragma once

namespace engine::shaders {

// Lit, fogged, instanced meshes: one directional sun, a sky/ground ambient, fog into the sky.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft blob shadows: instanced discs on the ground.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Flat quads: plain, rounded, pictures and glyphs.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::shaders
