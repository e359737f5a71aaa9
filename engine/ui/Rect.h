// An axis-aligned rectangle: a widget's extent in screen pixels or in its canvas's units.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  glm::vec2 min{0.0f};   // bottom-left corner
  glm::vec2 size{0.0f};  // width and height, never negative for a laid-out widget

  glm::vec2 max() const { return min + size; }
  glm::vec2 centre() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  // Edges count as inside, so a point on the border of two widgets finds the one on top.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

// The largest rectangle of width over height `aspect` inside `box`, centred in it (a picture that
// keeps its shape); `box` itself for an aspect that is not above zero or a box with no height.
inline Rect FitInside(const Rect& box, float aspect) {
  if (!(aspect > 0.0f) || box.height() <= 0.0f) return box;
  glm::vec2 size = box.size;
  if (size.x / size.y > aspect) {
    size.x = size.y * aspect;
  } else {
    size.y = size.x / aspect;
  }
  return Rect{box.centre() - size * 0.5f, size};
}

}  // namespace engine
