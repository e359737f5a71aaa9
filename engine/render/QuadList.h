// Flat quads to draw in one go: widget panels, pictures and glyphs, on the screen or on a panel
// in the world. Quads that use the same texture (or none) are merged into runs, one draw call
// each; plain colour quads join whatever run they follow.
#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

// What a quad's texture is: nothing (plain colour), a picture (RGBA, tinted) or a font atlas
// (coverage). `source` names the CPU-side picture or atlas the renderer uploads.
struct QuadTexture {
  enum class Kind { Solid = 2, Picture = 0, Glyphs = 1 };
  Kind kind = Kind::Solid;
  const void* source = nullptr;
  bool operator==(const QuadTexture&) const = default;
};

struct QuadVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 colour{1.0f};
  glm::vec2 local{0.0f};  // point relative to the quad's middle, in the quad's own units
  glm::vec2 half{0.0f};   // half the quad's size, same units
  float radius = 0.0f;    // corner rounding, same units; 0 for square corners
  float kind = 2.0f;      // QuadTexture::Kind
};

class QuadList {
 public:
  struct Run {
    QuadTexture texture;
    size_t firstQuad = 0;
    size_t quadCount = 0;
  };

  void Clear() {
    vertices_.clear();
    runs_.clear();
  }
  // A rectangle `r` of a widget's plane placed by `toTarget` (screen pixels or world), with
  // texture coordinates from uvMin (at r.min) to uvMax.
  void Add(const glm::mat4& toTarget, const Rect& r, const glm::vec4& colour, QuadTexture texture = {},
           float cornerRadius = 0.0f, glm::vec2 uvMin = {0.0f, 0.0f}, glm::vec2 uvMax = {1.0f, 1.0f});

  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  const std::vector<Run>& runs() const { return runs_; }
  size_t quadCount() const { return vertices_.size() / 4; }
  bool empty() const { return vertices_.empty(); }

 private:
  std::vector<QuadVertex> vertices_;  // four a quad: bottom-left, bottom-right, top-right, top-left
  std::vector<Run> runs_;
};

}  // namespace engine
