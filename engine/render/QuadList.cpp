/*
 * Turns each visible rectangle into four vertices and counts it into the last run, opening a new
 * run only when a textured quad meets a different texture, so drawing the runs in order keeps the
 * order of the Adds.
 */
#include "engine/render/QuadList.h"

#include <algorithm>

namespace engine {

void QuadList::Add(const glm::mat4& m, const Rect& r, const glm::vec4& colour, QuadTexture texture, float cornerRadius,
                   glm::vec2 uvMin, glm::vec2 uvMax) {
  // Written as a negation so that a NaN size is dropped too.
  if (!(r.size.x > 0.0f) || !(r.size.y > 0.0f) || colour.a <= 0.0f) return;
  const bool solid = texture.kind == QuadTexture::Kind::Solid;
  if (solid) texture.source = nullptr;
  if (runs_.empty()) {
    runs_.push_back(Run{texture, 0, 0});
  } else {
    Run& last = runs_.back();
    const bool lastSolid = last.texture.kind == QuadTexture::Kind::Solid;
    if (!solid && lastSolid) {
      last.texture = texture;  // a run of plain quads takes on the first texture that follows
    } else if (!solid && !(last.texture == texture)) {
      // This quad's vertices are not stored yet, so quadCount() is its own index.
      runs_.push_back(Run{texture, quadCount(), 0});
    }
  }
  ++runs_.back().quadCount;

  const glm::vec2 half = r.size * 0.5f;
  // A quad of 100 by 20 with radius 30 gets 10.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  const glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
  const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  for (int i = 0; i < 4; ++i) {
    QuadVertex v;
    v.position = glm::vec3(m * glm::vec4(corners[i], 0.0f, 1.0f));
    v.uv = uvs[i];
    v.colour = colour;
    v.local = corners[i] - r.centre();
    v.half = half;
    v.radius = radius;
    v.kind = static_cast<float>(texture.kind);
    vertices_.push_back(v);
  }
}

}  // namespace engine
