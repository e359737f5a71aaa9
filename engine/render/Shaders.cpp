/*
 * Draws meshes, ground shadows and flat quads with one vertex and fragment shader pair for each.
 * Meshes and shadows take their per-copy data as attributes and share one fog rule, by depth along
 * the camera's forward axis. Quads have no fog and smooth their own rounded corners. The attribute
 * locations must match the vertex arrays that feed them.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// aParams.x goes from fully lit at 0 to the plain colour at 1. uSunDirection must have length one.
// An upward face with sky red 0.58, sun red 0.5 and a sun direction of y 0.85 gets 0.58 + 0.425,
// about 1.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 vColour;
out float vFogDepth;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Without shear, the model's own 3x3 turns normals the right way once renormalised.
  vec3 n = normalize(mat3(model) * aNormal);
  // Lit per vertex: the shapes are low-poly with flat faces, so per pixel would look the same
  // and cost a software rasteriser far more.
  float sun = max(dot(n, uSunDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 lit = aColour.rgb * (ambient + uSunColour * sun);
  vColour = vec4(mix(lit, aColour.rgb, aParams.x), aColour.a);
  // Fog by the depth along the view: it varies linearly over a triangle, so even the ground's few
  // large triangles carry it exactly per vertex, and each pixel only reads it.
  vFogDepth = dot(world.xyz - uCameraPosition, uCameraForward);
  gl_Position = uViewProjection * world;
}
)";

// Fog changes the colour but not alpha, so see-through meshes stay so. With a range of 70 to 190,
// depth 130 is half fog.
const char* const kMeshFragment = R"(
in vec4 vColour;
in float vFogDepth;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
  float fog = smoothstep(uFogRange.x, uFogRange.y, vFogDepth);
  fragColour = vec4(mix(vColour.rgb, uFogColour, fog), vColour.a);
}
)";

// The corner's y goes to world z, so the disc lies level. Corners must reach from -1 to 1 for the
// fade to end inside the quad.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aDisc;
layout(location = 2) in vec4 aShade;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec2 vLocal;
out float vOpacity;
out float vFogDepth;
void main() {
  vec3 world = aDisc.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aDisc.w;
  vLocal = aCorner;
  vOpacity = aShade.x;
  vFogDepth = dot(world - uCameraPosition, uCameraForward);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full strength out to 0.35 of the radius, half at 0.675, none at 1. Fog thins the shadow instead
// of tinting it. The colour is not premultiplied, so unlike the quads it needs blending by source
// alpha.
const char* const kShadowFragment = R"(
in vec2 vLocal;
in float vOpacity;
in float vFogDepth;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
  float d = length(vLocal);
  float fog = smoothstep(uFogRange.x, uFogRange.y, vFogDepth);
  float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, d)) * (1.0 - fog);
  fragColour = vec4(0.05, 0.06, 0.1, a);
}
)";

// vShape carries the place from the box's middle and the half size, in the radius's units. vStyle
// is flat so that the kind is never interpolated.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aStyle;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
flat out vec2 vStyle;
void main() {
  vUv = aUv;
  vColour = aColour;
  vShape = aShape;
  vStyle = aStyle;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// vStyle.y picks the kind: 0 a picture, 1 a glyph with coverage in red, 2 plain. k scales the
// colour and leaves out a picture's alpha, which its texels already hold; multiplying again would
// darken soft edges. For half size 50 by 20 and radius 10, the point (50, 0) has d = 0 and so half
// cover.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
flat in vec2 vStyle;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  // Written premultiplied: pictures come premultiplied, and blending adds them over the frame.
  vec3 rgb = vColour.rgb;
  float a = vColour.a;
  float k = vColour.a;
  if (vStyle.y < 0.5) {
    vec4 t = texture(uTexture, vUv);
    rgb *= t.rgb;
    a *= t.a;
  } else if (vStyle.y < 1.5) {
    float coverage = texture(uTexture, vUv).r;
    a *= coverage;
    k *= coverage;
  }
  float radius = vStyle.x;
  if (radius > 0.0) {
    // Rounded corners as a distance to the rounded box, smoothed over one pixel.
    vec2 q = abs(vShape.xy) - (vShape.zw - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float w = max(fwidth(d), 1e-4);
    float inside = clamp(0.5 - d / w, 0.0, 1.0);
    a *= inside;
    k *= inside;
  }
  if (a <= 0.0) discard;
  fragColour = vec4(rgb * k, a);
}
)";

}  // namespace engine::shaders
